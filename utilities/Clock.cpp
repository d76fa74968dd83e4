#include "utilities/Clock.h"

#include <boost/date_time/c_local_time_adjustor.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <chrono>
#include <mutex>

namespace Dazorez {

namespace {

std::mutex clockMutex;
bool fixed = false;
boost::posix_time::ptime fixedTime;
// Added to the system clock while not fixed (runFrom).
boost::posix_time::time_duration shift;

std::mutex monotonicMutex;
bool monotonicDriven = false;
std::int64_t drivenMilliseconds = 0;
// Added to the steady clock once a driven clock was handed back, so that time never runs back.
std::int64_t systemOffset = 0;

std::int64_t systemMilliseconds()
{
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin).count()
        + systemOffset;
}

} // namespace

boost::posix_time::ptime Clock::universalTime()
{
    {
        std::lock_guard<std::mutex> lock(clockMutex);
        if (fixed)
            return fixedTime;
        if (!shift.is_zero())
            return boost::posix_time::microsec_clock::universal_time() + shift;
    }
    return boost::posix_time::microsec_clock::universal_time();
}

std::int64_t Clock::universalSeconds()
{
    {
        std::lock_guard<std::mutex> lock(clockMutex);
        if (fixed) {
            static const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
            const std::int64_t ticks = (fixedTime - epoch).ticks();
            const std::int64_t perSecond = boost::posix_time::time_duration::ticks_per_second();
            // Floored, so that an instant before 1970 falls into the second that holds it.
            return ticks / perSecond - (ticks % perSecond < 0 ? 1 : 0);
        }
    }
    const std::int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::lock_guard<std::mutex> lock(clockMutex);
    return seconds + shift.total_seconds();
}

boost::posix_time::ptime Clock::localTime()
{
    using Adjustor = boost::date_time::c_local_adjustor<boost::posix_time::ptime>;
    return Adjustor::utc_to_local(universalTime());
}

void Clock::setUniversalTime(const boost::posix_time::ptime& utc)
{
    std::lock_guard<std::mutex> lock(clockMutex);
    fixed = true;
    fixedTime = utc;
}

void Clock::advance(const boost::posix_time::time_duration& by)
{
    std::lock_guard<std::mutex> lock(clockMutex);
    if (!fixed) {
        fixed = true;
        fixedTime = boost::posix_time::microsec_clock::universal_time();
    }
    fixedTime += by;
}

void Clock::runFrom(const boost::posix_time::ptime& utc)
{
    std::lock_guard<std::mutex> lock(clockMutex);
    fixed = false;
    shift = utc - boost::posix_time::microsec_clock::universal_time();
}

void Clock::useSystemTime()
{
    std::lock_guard<std::mutex> lock(clockMutex);
    fixed = false;
    shift = boost::posix_time::time_duration();
}

bool Clock::isFixed()
{
    std::lock_guard<std::mutex> lock(clockMutex);
    return fixed;
}

std::int64_t MonotonicClock::milliseconds()
{
    std::lock_guard<std::mutex> lock(monotonicMutex);
    return monotonicDriven ? drivenMilliseconds : systemMilliseconds();
}

void MonotonicClock::drive()
{
    std::lock_guard<std::mutex> lock(monotonicMutex);
    if (!monotonicDriven)
        drivenMilliseconds = systemMilliseconds();
    monotonicDriven = true;
}

void MonotonicClock::advance(std::int64_t ms)
{
    std::lock_guard<std::mutex> lock(monotonicMutex);
    if (!monotonicDriven) {
        monotonicDriven = true;
        drivenMilliseconds = systemMilliseconds();
    }
    // Never backwards, whatever a caller passes.
    if (ms > 0)
        drivenMilliseconds += ms;
}

void MonotonicClock::useSystemTime()
{
    std::lock_guard<std::mutex> lock(monotonicMutex);
    if (!monotonicDriven)
        return;
    // The system clock goes on from where the driven one stood, so that time never runs back
    // for a measurement that spans the switch.
    const std::int64_t system = systemMilliseconds();
    if (drivenMilliseconds > system)
        systemOffset += drivenMilliseconds - system;
    monotonicDriven = false;
}

} // namespace Dazorez
