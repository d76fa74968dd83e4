#pragma once

#include <QLineEdit>

namespace Dazorez {

// A line edit that swallows Ctrl+V (with any further modifier), so that a field meant to be typed
// again cannot be filled by pasting from the clipboard with the keyboard.
class CustomLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CustomLineEdit(QWidget* parent = nullptr);
    ~CustomLineEdit() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace Dazorez
