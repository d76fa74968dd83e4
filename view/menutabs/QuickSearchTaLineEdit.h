#pragma once

#include <QLineEdit>
#include <QPointer>

class QListWidget;

namespace Dazorez {

// The field in which the user types the start of an instrument's name to narrow a list. Up and
// Down step through the list it drives on their release, so the cursor stays in the field; a
// hidden neighbour stops the step.
class QuickSearchTaLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit QuickSearchTaLineEdit(QWidget* parent);
    ~QuickSearchTaLineEdit() override;

    void setListWidget(QListWidget* list) { _ListWidget = list; }

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QPointer<QListWidget> _ListWidget;
};

} // namespace Dazorez
