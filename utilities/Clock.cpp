#include "utilities/Clock.h"

#include <boost/date_time/c_local_time_adjustor.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <mutex>

namespace Dazorez {

namespace {

std::mutex clockMutex;
bool fixed = false;
boost::posix_time::ptime fixedTime;

} // namespace

boost::posix_time::ptime Clock::universalTime()
{
    {
        std::lock_guard<std::mutex> lock(clockMutex);
        if (fixed)
            return fixedTime;
    }
    return boost::posix_time::microsec_clock::universal_time();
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

void Clock::useSystemTime()
{
    std::lock_guard<std::mutex> lock(clockMutex);
    fixed = false;
}

bool Clock::isFixed()
{
    std::lock_guard<std::mutex> lock(clockMutex);
    return fixed;
}

} // namespace Dazorez
