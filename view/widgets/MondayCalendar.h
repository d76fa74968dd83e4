#pragma once

class QDateEdit;

namespace Dazorez {

// Makes the calendar that the date edit pops up start its weeks on Monday. The calendar is made
// when it is first opened or asked for (calendarWidget()), not now: making it costs the style's
// arrow icons and more, which the pages built at start-up have no need of. It is set up as soon
// as it is made, before it is first shown or handed out.
void startWeeksOnMonday(QDateEdit& edit);

} // namespace Dazorez
