#include "view/widgets/MondayCalendar.h"

#include <QCalendarWidget>
#include <QChildEvent>
#include <QDateEdit>
#include <QEvent>

namespace Dazorez {

namespace {

void setUp(QCalendarWidget& calendar)
{
    calendar.setFirstDayOfWeek(Qt::Monday);
}

// Watches the date edit for its pop-up, and the pop-up for its calendar. The pop-up is made with
// the date edit as its parent and makes its calendar right away, then lays it out: the calendar
// is whole once the pop-up's layout is added, before the date edit hands it out or shows it. Its
// first showing is watched too, should a calendar be made some other way.
class CalendarSetUp final : public QObject
{
public:
    // The filter is the date edit's child and ends with it; the edit is kept as a plain object,
    // since its events still come while it is being destroyed (focus leaves it in ~QWidget),
    // when it is no date edit any more and must not be taken for one.
    explicit CalendarSetUp(QDateEdit& edit) : QObject(&edit), _Edit(&edit) { edit.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == _Edit) {
            if (type == QEvent::ChildAdded) {
                QObject* child = static_cast<QChildEvent*>(event)->child();
                if (child->isWidgetType() && child != this)
                    child->installEventFilter(this);
            }
        } else if (type == QEvent::ChildAdded || type == QEvent::Show) {
            if (auto* calendar = watched->findChild<QCalendarWidget*>()) {
                setUp(*calendar);
                watched->removeEventFilter(this);
            }
        }
        return false;
    }

private:
    const QObject* const _Edit;
};

} // namespace

void startWeeksOnMonday(QDateEdit& edit)
{
    if (auto* calendar = edit.findChild<QCalendarWidget*>())
        setUp(*calendar);
    else
        new CalendarSetUp(edit);
}

} // namespace Dazorez
