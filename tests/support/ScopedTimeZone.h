#pragma once

#include <string>

namespace Dazorez::Testing {

// Sets the process time zone (TZ) for the object's lifetime, so local-time output is predictable.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool _Had;
    std::string _Previous;
};

} // namespace Dazorez::Testing
