#include "utilities/Clock.h"
#include "utilities/WarsawTime.h"

#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

using namespace Dazorez;
using boost::gregorian::date;
using boost::posix_time::time_from_string;

namespace {

struct WarsawCase
{
    const char* utc;
    const char* warsaw;
};

std::ostream& operator<<(std::ostream& out, const WarsawCase& c)
{
    return out << c.utc << " UTC";
}

class WarsawNow : public ::testing::TestWithParam<WarsawCase> {};

} // namespace

TEST_P(WarsawNow, FollowsTheSummerTimeRule)
{
    FixedClockScope clock(time_from_string(GetParam().utc));
    EXPECT_EQ(time_from_string(GetParam().warsaw), warsawNow());
    // The computer's own zone changes nothing.
    Testing::ScopedTimeZone elsewhere("EST+5EDT,M3.2.0/2,M11.1.0/2");
    EXPECT_EQ(time_from_string(GetParam().warsaw), warsawNow());
}

INSTANTIATE_TEST_SUITE_P(
    SwitchesAndYearEnd, WarsawNow,
    ::testing::Values(
        // Spring: clocks jump from 02:00 to 03:00 local, at 01:00 UTC on the last Sunday of March.
        WarsawCase{"2024-03-30 23:59:59", "2024-03-31 00:59:59"},
        WarsawCase{"2024-03-31 00:59:59", "2024-03-31 01:59:59"},
        WarsawCase{"2024-03-31 01:00:00", "2024-03-31 03:00:00"},
        // Autumn: back from 03:00 to 02:00 local, at 01:00 UTC on the last Sunday of October.
        WarsawCase{"2024-10-27 00:59:59", "2024-10-27 02:59:59"},
        WarsawCase{"2024-10-27 01:00:00", "2024-10-27 02:00:00"},
        WarsawCase{"2024-10-26 23:59:59", "2024-10-27 01:59:59"},
        // Another year, where the last Sunday is the 25th/28th.
        WarsawCase{"2029-03-25 00:59:59", "2029-03-25 01:59:59"},
        WarsawCase{"2029-03-25 01:00:00", "2029-03-25 03:00:00"},
        WarsawCase{"2029-10-28 00:59:59", "2029-10-28 02:59:59"},
        WarsawCase{"2029-10-28 01:00:00", "2029-10-28 02:00:00"},
        // Across the year end in winter time, and across a month end in summer time.
        WarsawCase{"2024-12-31 23:30:00", "2025-01-01 00:30:00"},
        WarsawCase{"2024-06-30 22:30:00", "2024-07-01 00:30:00"},
        // Fractions of a second are dropped.
        WarsawCase{"2024-01-15 12:00:00.999999", "2024-01-15 13:00:00"}));

TEST(ExchangeHoliday, WeekendsAndTheFixedListOnly)
{
    const struct { date day; bool holiday; } cases[] = {
        {date(2011, 1, 6), false},  // Thursday, before the Epiphany became a holiday
        {date(2012, 1, 6), true},   // Friday
        {date(2013, 1, 6), true},   // Sunday
        {date(2024, 3, 2), true},   // Saturday
        {date(2024, 3, 3), true},   // Sunday
        {date(2024, 3, 4), false},  // an ordinary Monday
        {date(2025, 1, 1), true},
        {date(2024, 5, 1), true},
        {date(2024, 5, 3), true},
        {date(2024, 8, 15), true},
        {date(2024, 11, 1), true},
        {date(2024, 11, 11), true},
        {date(2024, 12, 25), true},
        {date(2024, 12, 26), true},
        {date(2024, 4, 1), false},  // Easter Monday is not on the list
        {date(2024, 12, 24), false},
        {date(2024, 12, 31), false},
        {date(2024, 5, 2), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.holiday, isExchangeHoliday(c.day)) << c.day;
}
