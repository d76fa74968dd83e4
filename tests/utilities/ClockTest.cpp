#include "utilities/Clock.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <cstdint>

using namespace Dazorez;
using boost::posix_time::time_from_string;

namespace {

// The seconds count follows the clock, fixed or not; the expected counts are Unix times.
TEST(ClockTest, UniversalSecondsCountWholeSecondsSince1970)
{
    struct Case {
        const char* utc;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {"1970-01-01 00:00:00", 0},
        {"2014-05-07 08:59:30", 1399453170},
        {"2014-05-07 08:59:30.999999", 1399453170},
        {"2014-05-07 08:59:31", 1399453171},
        {"1969-12-31 23:59:59.5", -1},
    };
    for (const Case& c : cases) {
        const FixedClockScope fixed(time_from_string(c.utc));
        EXPECT_EQ(Clock::universalSeconds(), c.seconds) << c.utc;
    }

    // On the system clock it stands between the readings of universalTime() around it.
    const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
    const std::int64_t before = (Clock::universalTime() - epoch).total_seconds();
    const std::int64_t seconds = Clock::universalSeconds();
    const std::int64_t after = (Clock::universalTime() - epoch).total_seconds();
    EXPECT_LE(before, seconds);
    EXPECT_LE(seconds, after);
}

} // namespace
