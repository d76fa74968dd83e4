#include "view/widgets/MovieWhileShown.h"

#include <QEvent>
#include <QMovie>
#include <QPointer>
#include <QWidget>

namespace Dazorez {

namespace {

// Lives as long as the widget; the movie may go first.
class MovieWhileShown : public QObject
{
public:
    MovieWhileShown(QMovie& movie, QWidget& widget)
        : QObject(&widget)
        , _Movie(&movie)
    {
        widget.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (_Movie && event->type() == QEvent::Show)
            _Movie->start();
        else if (_Movie && event->type() == QEvent::Hide)
            _Movie->stop();
        return false;
    }

private:
    QPointer<QMovie> _Movie;
};

} // namespace

void playWhileShown(QMovie& movie, QWidget& widget)
{
    new MovieWhileShown(movie, widget);
    if (widget.isVisible())
        movie.start();
    else
        movie.stop();
}

} // namespace Dazorez
