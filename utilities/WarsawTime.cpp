#include "utilities/WarsawTime.h"

#include "utilities/Clock.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstddef>
#include <cstdlib>
#include <exception>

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

ptime warsawTimeOf(const ptime& utc)
{
    return utc + hours(isSummerTime(utc) ? 2 : 1);
}

// The value the clock was started from.
std::string startedFrom;

} // namespace

ptime warsawNow()
{
    const ptime now = Clock::universalTime();
    return warsawTimeOf(ptime(now.date(), seconds(now.time_of_day().total_seconds())));
}

ptime universalTimeOfWarsaw(const ptime& warsaw)
{
    const ptime summer = warsaw - hours(2);
    return isSummerTime(summer) && isSummerTime(warsaw - hours(1)) ? summer : warsaw - hours(1);
}

std::optional<ptime> readWarsawTime(const std::string& text)
{
    // time_from_string takes more than this one form, and carries hours and minutes past their
    // ends into the next minute, hour or day: the fields are read and bounded here.
    static const char Form[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != sizeof Form - 1)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (Form[i] == 'd' ? !digit : text[i] != Form[i])
            return std::nullopt;
    }
    const auto field = [&text](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const int year = field(0, 4);
    const int hour = field(11, 2);
    const int minute = field(14, 2);
    const int second = field(17, 2);
    if (year < 1970 || year > 2100 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    ptime warsaw;
    try {
        warsaw = ptime(date(static_cast<unsigned short>(year), static_cast<unsigned short>(field(5, 2)),
                            static_cast<unsigned short>(field(8, 2))),
                       hours(hour) + boost::posix_time::minutes(minute) + seconds(second));
    } catch (const std::exception&) {
        return std::nullopt; // a month or a day the calendar lacks
    }
    // In the hour skipped when summer time starts, the clocks show nothing.
    if (warsawTimeOf(universalTimeOfWarsaw(warsaw)) != warsaw)
        return std::nullopt;
    return warsaw;
}

std::string startClockFromEnvironment()
{
    const char* value = std::getenv("DZ_WARSAW_TIME");
    if (!value || !*value)
        return std::string();
    const std::string text(value);
    const std::optional<ptime> warsaw = readWarsawTime(text);
    if (!warsaw)
        return text;
    Clock::runFrom(universalTimeOfWarsaw(*warsaw));
    startedFrom = text;
    return std::string();
}

std::string clockStartedFromEnvironment()
{
    return startedFrom;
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
