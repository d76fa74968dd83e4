#include "utilities/Clock.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Dazorez;

namespace {

TEST(MonotonicClockTest, DrivenClockMovesOnlyWhenAdvanced)
{
    const DrivenMonotonicClockScope driven;
    ElapsedTimer timer;
    timer.start();
    const std::int64_t start = MonotonicClock::milliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(MonotonicClock::milliseconds(), start);
    MonotonicClock::advance(1000);
    EXPECT_EQ(timer.elapsed(), 1000);
    EXPECT_EQ(timer.restart(), 1000);
    MonotonicClock::advance(-500); // never backwards
    MonotonicClock::advance(5);
    EXPECT_EQ(timer.restart(), 5);
    EXPECT_EQ(timer.elapsed(), 0);
}

TEST(MonotonicClockTest, SystemTimeGoesOnFromWhereTheDrivenClockStood)
{
    std::int64_t driven = 0;
    {
        const DrivenMonotonicClockScope scope;
        MonotonicClock::advance(3600 * 1000);
        driven = MonotonicClock::milliseconds();
    }
    const std::int64_t first = MonotonicClock::milliseconds();
    EXPECT_GE(first, driven);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(MonotonicClock::milliseconds() - first, 30);
}

} // namespace
