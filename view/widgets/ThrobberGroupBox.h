#pragma once

#include <QGroupBox>

class QLabel;
class QMovie;

namespace Dazorez {

// A group box with a spinning throbber in its top-right corner, shown while the box's table is
// being refilled. A new box shows it until the first hideThrobber.
class ThrobberGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit ThrobberGroupBox(QWidget* parent = nullptr);
    ~ThrobberGroupBox() override;

    void showThrobber();
    void hideThrobber();

    QLabel* throbberLabel() const { return _Throbber; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* _Throbber;
    QMovie* _Animation;
};

} // namespace Dazorez
