#pragma once

#include <QLineEdit>

namespace Dazorez {

// The field in which the user types the start of an instrument's name to narrow a list. For now
// a plain line edit; stepping through the list with the arrow keys comes with the list it drives.
class QuickSearchTaLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit QuickSearchTaLineEdit(QWidget* parent);
    ~QuickSearchTaLineEdit() override;
};

} // namespace Dazorez
