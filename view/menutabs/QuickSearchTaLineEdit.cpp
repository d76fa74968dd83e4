#include "view/menutabs/QuickSearchTaLineEdit.h"

#include <QKeyEvent>
#include <QListWidget>

namespace Dazorez {

QuickSearchTaLineEdit::QuickSearchTaLineEdit(QWidget* parent) : QLineEdit(parent) {}

QuickSearchTaLineEdit::~QuickSearchTaLineEdit() = default;

void QuickSearchTaLineEdit::keyReleaseEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Down ? 1 : (event->key() == Qt::Key_Up ? -1 : 0);
    if (step == 0) {
        QLineEdit::keyReleaseEvent(event);
        return;
    }
    if (!_ListWidget)
        return;
    const int row = _ListWidget->currentRow() + step;
    if (row < 0 || row >= _ListWidget->count() || _ListWidget->item(row)->isHidden())
        return;
    _ListWidget->setCurrentRow(row);
}

} // namespace Dazorez
