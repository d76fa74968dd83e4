#include "support/ScopedTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace Dazorez::Testing {

ScopedTimeZone::ScopedTimeZone(const char* zone)
{
    const char* previous = std::getenv("TZ");
    _Had = previous != nullptr;
    if (_Had)
        _Previous = previous;
    setenv("TZ", zone, 1);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (_Had)
        setenv("TZ", _Previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace Dazorez::Testing
