#pragma once

#include <boost/date_time/posix_time/ptime.hpp>

namespace Dazorez {

// The program's one source of the current time. Everything that asks "what time is it"
// (Warsaw time, the log, downloads, session countdowns) reads it here, so tests can fix it.
class Clock
{
public:
    // Current UTC time, to the microsecond where the system gives it.
    static boost::posix_time::ptime universalTime();
    // Current local wall-clock time (the system's time zone), derived from universalTime().
    static boost::posix_time::ptime localTime();

    // Test seam: from now on universalTime() returns this instant (until advanced or reset).
    static void setUniversalTime(const boost::posix_time::ptime& utc);
    static void advance(const boost::posix_time::time_duration& by);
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

} // namespace Dazorez
