#pragma once

#include <boost/date_time/posix_time/ptime.hpp>

#include <cstdint>

namespace Dazorez {

// The program's one source of the current time. Everything that asks "what time is it"
// (Warsaw time, the log, downloads, session countdowns) reads it here, so tests can fix it.
class Clock
{
public:
    // Current UTC time, to the microsecond where the system gives it.
    static boost::posix_time::ptime universalTime();
    // Whole seconds of universalTime() since 1970-01-01: cheap enough to ask every millisecond
    // whether the second has turned (no calendar conversion).
    static std::int64_t universalSeconds();
    // Current local wall-clock time (the system's time zone), derived from universalTime().
    static boost::posix_time::ptime localTime();

    // Test seam: from now on universalTime() returns this instant (until advanced or reset).
    static void setUniversalTime(const boost::posix_time::ptime& utc);
    static void advance(const boost::posix_time::time_duration& by);
    // From now on universalTime() runs on from this instant at the system clock's pace: the
    // program's time shifted as a whole, for trying out what depends on the time of day.
    static void runFrom(const boost::posix_time::ptime& utc);
    // Back to the system clock.
    static void useSystemTime();
    static bool isFixed();
};

// Fixes the clock for the lifetime of the object; restores the system clock afterwards.
class FixedClockScope
{
public:
    explicit FixedClockScope(const boost::posix_time::ptime& utc) { Clock::setUniversalTime(utc); }
    ~FixedClockScope() { Clock::useSystemTime(); }
    FixedClockScope(const FixedClockScope&) = delete;
    FixedClockScope& operator=(const FixedClockScope&) = delete;
};

// Time that only goes forward, for measuring how long something took (animation steps): the wall
// clock above may jump when the user or the network sets the system time. Tests drive it by hand.
class MonotonicClock
{
public:
    // Milliseconds since an arbitrary start point of the process.
    static std::int64_t milliseconds();

    // Test seam: from now on milliseconds() stands still at its current value and moves only by
    // advance(), until useSystemTime().
    static void drive();
    static void advance(std::int64_t ms);
    static void useSystemTime();
};

// Drives the monotonic clock for the lifetime of the object.
class DrivenMonotonicClockScope
{
public:
    DrivenMonotonicClockScope() { MonotonicClock::drive(); }
    ~DrivenMonotonicClockScope() { MonotonicClock::useSystemTime(); }
    DrivenMonotonicClockScope(const DrivenMonotonicClockScope&) = delete;
    DrivenMonotonicClockScope& operator=(const DrivenMonotonicClockScope&) = delete;
};

// The time since start() or the last restart(), read from the monotonic clock.
class ElapsedTimer
{
public:
    void start() { _Start = MonotonicClock::milliseconds(); }
    std::int64_t elapsed() const { return MonotonicClock::milliseconds() - _Start; }
    // The time elapsed until now, from which the next measurement starts.
    std::int64_t restart()
    {
        const std::int64_t now = MonotonicClock::milliseconds();
        const std::int64_t passed = now - _Start;
        _Start = now;
        return passed;
    }

private:
    std::int64_t _Start = 0;
};

} // namespace Dazorez
