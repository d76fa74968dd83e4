#include "view/widgets/CustomLineEdit.h"

#include <QKeyEvent>

namespace Dazorez {

CustomLineEdit::CustomLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

CustomLineEdit::~CustomLineEdit() = default;

void CustomLineEdit::keyPressEvent(QKeyEvent* event)
{
    if ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_V)
        return;
    QLineEdit::keyPressEvent(event);
}

} // namespace Dazorez
