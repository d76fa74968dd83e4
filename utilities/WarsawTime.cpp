#include "utilities/WarsawTime.h"

#include "utilities/Clock.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdlib>
#include <exception>
#include <regex>

namespace Dazorez {

using boost::gregorian::date;
using boost::posix_time::hours;
using boost::posix_time::ptime;
using boost::posix_time::seconds;

namespace {

// Summer time runs from 01:00 UTC on the last Sunday of March to 01:00 UTC on the last Sunday of
// October, as everywhere in the European Union.
bool isSummerTime(const ptime& utc)
{
    using LastSunday = boost::gregorian::last_day_of_the_week_in_month;
    const auto year = utc.date().year();
    const ptime summerStart(LastSunday(boost::date_time::Sunday, boost::gregorian::Mar).get_date(year), hours(1));
    const ptime summerEnd(LastSunday(boost::date_time::Sunday, boost::gregorian::Oct).get_date(year), hours(1));
    return utc >= summerStart && utc < summerEnd;
}

} // namespace

ptime warsawNow()
{
    const ptime now = Clock::universalTime();
    const ptime utc(now.date(), seconds(now.time_of_day().total_seconds()));
    return utc + hours(isSummerTime(utc) ? 2 : 1);
}

ptime universalTimeOfWarsaw(const ptime& warsaw)
{
    const ptime summer = warsaw - hours(2);
    return isSummerTime(summer) && isSummerTime(warsaw - hours(1)) ? summer : warsaw - hours(1);
}

std::string startClockFromEnvironment()
{
    const char* value = std::getenv("DZ_WARSAW_TIME");
    if (!value || !*value)
        return std::string();
    const std::string text(value);
    // time_from_string takes more than the one form documented; only that form is accepted.
    static const std::regex Form("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}");
    if (!std::regex_match(text, Form))
        return text;
    try {
        Clock::runFrom(universalTimeOfWarsaw(boost::posix_time::time_from_string(text)));
    } catch (const std::exception&) {
        return text;
    }
    return std::string();
}

bool isExchangeHoliday(date day)
{
    const int weekDay = day.day_of_week().as_number();
    if (weekDay == 0 || weekDay == 6)
        return true;

    struct Holiday { int month; int day; int fromYear; };
    static const Holiday holidays[] = {
        {1, 1, 0}, {1, 6, 2012}, {5, 1, 0}, {5, 3, 0}, {8, 15, 0},
        {11, 1, 0}, {11, 11, 0}, {12, 25, 0}, {12, 26, 0},
    };
    const int month = day.month();
    const int dayOfMonth = day.day();
    const int year = day.year();
    for (const Holiday& holiday : holidays) {
        if (holiday.month == month && holiday.day == dayOfMonth && year >= holiday.fromYear)
            return true;
    }
    return false;
}

} // namespace Dazorez
