#pragma once

#include <boost/date_time/gregorian/greg_date.hpp>
#include <boost/date_time/posix_time/ptime.hpp>

#include <optional>
#include <string>

namespace Dazorez {

// The exchange's wall-clock time, from the program's clock in UTC with the Polish summer-time
// rule, whatever the computer's own time zone. Whole seconds.
boost::posix_time::ptime warsawNow();
// The UTC instant of a Warsaw wall-clock time (in the hour that summer time ends, the later one).
boost::posix_time::ptime universalTimeOfWarsaw(const boost::posix_time::ptime& warsaw);

// A Warsaw wall-clock time written "YYYY-MM-DD HH:MM:SS": a day of the calendar of the years 1970
// to 2100 and a time of day (hours to 23, minutes and seconds to 59) that Warsaw's clocks show on
// it (not one of the hour they skip when summer time starts). Nothing for any other text.
std::optional<boost::posix_time::ptime> readWarsawTime(const std::string& text);

// A test aid: with DZ_WARSAW_TIME set to a Warsaw time that readWarsawTime reads, the program's
// clock starts at that time and runs on from it, so that a session's refresh can be seen at any
// hour. Returns the text of a value it could not read (nothing is changed then); empty when unset
// or read.
std::string startClockFromEnvironment();
// The value the clock was started from by startClockFromEnvironment; empty when it was not.
std::string clockStartedFromEnvironment();

// True for a day without trading: Saturdays, Sundays and the fixed holidays. Holidays that move
// with Easter are not known here.
bool isExchangeHoliday(boost::gregorian::date day);

} // namespace Dazorez
