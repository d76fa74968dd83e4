#pragma once

namespace Dazorez {

// Qt takes the system locale from the environment once, while the application object is made:
// dates and times (calendar pop-ups, month and day names, the file dialogs' dates) from LC_TIME,
// numbers from LC_NUMERIC. The program shows dates in Polish whatever the environment says, and
// leaves numbers as they are there (a decimal point stays a point).
//
// Call showQtDatesInPolish() just before the application object is made and
// restoreLocaleEnvironment() just after: the environment and the C library's locale are then the
// user's again (child processes inherit them; LC_NUMERIC and LC_TIME are set to "C" after it).
void showQtDatesInPolish();
void restoreLocaleEnvironment();

} // namespace Dazorez
