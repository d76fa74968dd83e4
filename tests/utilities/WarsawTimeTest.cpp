#include "utilities/Clock.h"
#include "utilities/WarsawTime.h"

#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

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

TEST(UniversalTimeOfWarsaw, FollowsTheSummerTimeRuleBackwards)
{
    const std::pair<const char*, const char*> cases[] = {
        {"2013-05-17 11:00:00", "2013-05-17 09:00:00"}, // summer: two hours ahead
        {"2024-01-15 13:00:00", "2024-01-15 12:00:00"}, // winter: one hour
        {"2024-03-31 01:59:59", "2024-03-31 00:59:59"}, // the last second of winter time
        {"2024-03-31 03:00:00", "2024-03-31 01:00:00"}, // the first of summer time
        {"2024-10-27 02:30:00", "2024-10-27 01:30:00"}, // the hour that comes twice: the later one
        {"2024-10-27 03:00:00", "2024-10-27 02:00:00"},
        {"2024-12-31 23:30:00", "2024-12-31 22:30:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(time_from_string(c.second), universalTimeOfWarsaw(time_from_string(c.first))) << c.first;
}

namespace {

// DZ_WARSAW_TIME for the test's life; the clock goes back to the system's afterwards.
class WarsawTimeVariable
{
public:
    explicit WarsawTimeVariable(const char* value) { setenv("DZ_WARSAW_TIME", value, 1); }
    ~WarsawTimeVariable()
    {
        unsetenv("DZ_WARSAW_TIME");
        Clock::useSystemTime();
    }
};

} // namespace

// What readWarsawTime takes: a day of the calendar of the years 1970 to 2100 and a time of day
// that Warsaw's clocks show on it, in the one form; each value taken reads as written.
TEST(ReadWarsawTime, TakesOnlyARealWarsawDateAndTimeOfTheYears1970To2100)
{
    const char* const taken[] = {
        "2026-12-17 11:00:00", "2026-12-17 00:00:00", "2026-12-17 23:59:59", "1970-01-01 00:00:00",
        "2100-12-31 23:59:59", "2024-02-29 12:00:00",
        "2024-03-31 01:59:59", "2024-03-31 03:00:00", // around the hour skipped in spring
        "2024-10-27 02:30:00", // the hour shown twice in autumn
    };
    for (const char* text : taken) {
        SCOPED_TRACE(text);
        const std::optional<boost::posix_time::ptime> warsaw = readWarsawTime(text);
        ASSERT_TRUE(warsaw.has_value());
        EXPECT_EQ(text, boost::posix_time::to_iso_extended_string(*warsaw).replace(10, 1, " "));
    }
    const char* const refused[] = {
        "2026-12-17 25:00:00", // would be the next day's 01:00
        "2026-12-17 11:99:99", // would be 12:40:39
        "9999-12-31 23:59:55",
        "2026-12-17 24:00:00", "2026-12-17 23:60:00", "2026-12-17 23:59:60",
        "1969-12-31 23:59:59", "2101-01-01 00:00:00", "0000-01-01 00:00:00",
        "2013-02-30 11:00:00", "2023-02-29 11:00:00", "2013-13-01 11:00:00", "2013-00-10 11:00:00",
        "2013-05-00 11:00:00",
        "2024-03-31 02:00:00", "2024-03-31 02:59:59", // the hour skipped in spring
        "2013-05-17T11:00:00", "2013-05-17 11:00", "17.05.2013 11:00:00", "2013-05-17 11:00:00 ",
        " 2013-05-17 11:00:00", "2013-5-17 11:00:00", "2013-05-17 1:00:00", "+013-05-17 11:00:00",
        "2013-05-17 11:00:0x", "",
    };
    for (const char* text : refused)
        EXPECT_FALSE(readWarsawTime(text).has_value()) << text;
}

TEST(StartClockFromEnvironment, StartsTheClockAtTheWarsawTimeAndRunsOn)
{
    WarsawTimeVariable variable("2013-05-17 11:00:00");
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ("", startClockFromEnvironment());
    EXPECT_EQ("2013-05-17 11:00:00", clockStartedFromEnvironment());
    const boost::posix_time::ptime start = time_from_string("2013-05-17 09:00:00");
    const boost::posix_time::ptime first = Clock::universalTime();
    EXPECT_GE(first, start);
    EXPECT_FALSE(Clock::isFixed()) << "the time runs on";
    // The clock runs on at the system's pace: it is waited for until it shows a second more, with
    // a hang guard far above that second, and has moved as far as the system's time has (give or
    // take what the reading in between took).
    const auto guard = before + std::chrono::seconds(30);
    while (Clock::universalTime() - first < boost::posix_time::seconds(1) && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const boost::posix_time::ptime later = Clock::universalTime();
    const auto passed = std::chrono::steady_clock::now() - before;
    EXPECT_GE(later - first, boost::posix_time::seconds(1));
    EXPECT_LE(later - start,
              boost::posix_time::milliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(passed).count() + 50));
    EXPECT_EQ(time_from_string("2013-05-17 11:00:01").date(), warsawNow().date());
}

// A value that is not a Warsaw time readWarsawTime takes leaves the clock as it was: the system's.
TEST(StartClockFromEnvironment, LeavesTheClockAloneForAnyOtherValue)
{
    for (const char* value : {"2026-12-17 25:00:00", "2026-12-17 11:99:99", "9999-12-31 23:59:55",
                              "2013-05-17T11:00:00", "2013-02-30 11:00:00", "2024-03-31 02:30:00"}) {
        WarsawTimeVariable variable(value);
        EXPECT_EQ(value, startClockFromEnvironment());
        const boost::posix_time::time_duration off =
            Clock::universalTime() - boost::posix_time::microsec_clock::universal_time();
        EXPECT_LT(off.abs(), boost::posix_time::seconds(5)) << value;
    }
    WarsawTimeVariable unset("");
    EXPECT_EQ("", startClockFromEnvironment());
}
