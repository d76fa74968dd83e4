#include "utilities/WarsawTime.h"

#include "utilities/Clock.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

namespace Dazorez {

using boost::gregorian::date;
using boost::posix_time::hours;
using boost::posix_time::ptime;
using boost::posix_time::seconds;

ptime warsawNow()
{
    const ptime now = Clock::universalTime();
    const ptime utc(now.date(), seconds(now.time_of_day().total_seconds()));

    // Summer time runs from 01:00 UTC on the last Sunday of March to 01:00 UTC on the last
    // Sunday of October, as everywhere in the European Union.
    using LastSunday = boost::gregorian::last_day_of_the_week_in_month;
    const auto year = utc.date().year();
    const ptime summerStart(LastSunday(boost::date_time::Sunday, boost::gregorian::Mar).get_date(year), hours(1));
    const ptime summerEnd(LastSunday(boost::date_time::Sunday, boost::gregorian::Oct).get_date(year), hours(1));
    const bool summer = utc >= summerStart && utc < summerEnd;
    return utc + hours(summer ? 2 : 1);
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
