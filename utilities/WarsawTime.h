#pragma once

#include <boost/date_time/gregorian/greg_date.hpp>
#include <boost/date_time/posix_time/ptime.hpp>

namespace Dazorez {

// The exchange's wall-clock time, from the program's clock in UTC with the Polish summer-time
// rule, whatever the computer's own time zone. Whole seconds.
boost::posix_time::ptime warsawNow();

// True for a day without trading: Saturdays, Sundays and the fixed holidays. Holidays that move
// with Easter are not known here.
bool isExchangeHoliday(boost::gregorian::date day);

} // namespace Dazorez
