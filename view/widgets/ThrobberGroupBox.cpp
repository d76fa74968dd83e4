#include "view/widgets/ThrobberGroupBox.h"

#include "view/widgets/MovieWhileShown.h"

#include <QLabel>
#include <QMovie>

namespace Dazorez {

ThrobberGroupBox::ThrobberGroupBox(QWidget* parent)
    : QGroupBox(parent)
    , _Throbber(new QLabel(this))
    , _Animation(new QMovie(QStringLiteral("data/images/red_small_throbber.gif"), QByteArray(), this))
{
    _Throbber->setMovie(_Animation);
    playWhileShown(*_Animation, *_Throbber);
}

ThrobberGroupBox::~ThrobberGroupBox() = default;

void ThrobberGroupBox::showThrobber()
{
    _Throbber->setVisible(true);
}

void ThrobberGroupBox::hideThrobber()
{
    _Throbber->setVisible(false);
}

void ThrobberGroupBox::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // The width the label had before this move: once it is 32 wide it sits flush at the right.
    _Throbber->setGeometry(width() - _Throbber->width(), 5, 32, 32);
}

} // namespace Dazorez
