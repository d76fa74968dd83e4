#pragma once

#include <boost/date_time/gregorian/greg_date.hpp>
#include <boost/date_time/posix_time/ptime.hpp>

#include <string>

namespace Dazorez {

// The exchange's wall-clock time, from the program's clock in UTC with the Polish summer-time
// rule, whatever the computer's own time zone. Whole seconds.
boost::posix_time::ptime warsawNow();
// The UTC instant of a Warsaw wall-clock time (in the hour that summer time ends, the later one).
boost::posix_time::ptime universalTimeOfWarsaw(const boost::posix_time::ptime& warsaw);

// A test aid: with DZ_WARSAW_TIME set to "YYYY-MM-DD HH:MM:SS", the program's clock starts at that
// Warsaw time and runs on from it, so that a session's refresh can be seen at any hour. Returns the
// text of a value it could not read (nothing is changed then); empty when unset or read.
std::string startClockFromEnvironment();

// True for a day without trading: Saturdays, Sundays and the fixed holidays. Holidays that move
// with Easter are not known here.
bool isExchangeHoliday(boost::gregorian::date day);

} // namespace Dazorez
