#pragma once

#include "utilities/Assertion.h"

#include <cstddef>
#include <cstdint>

namespace Dazorez {
namespace Charts {

// The window rules the range wrappers share.

// [0, 0] is no window at all: the whole series.
inline bool isWholeSeries(double rangeMin, double rangeMax)
{
    return rangeMin == 0.0 && rangeMax == 0.0;
}

// The count of points of a window whose last bar lies n bars after its first. A window over
// one bar (n = 0) yields no point, as the charts have always drawn it.
inline size_t pointsAfter(int64_t n)
{
    return n > 0 ? static_cast<size_t>(n + 1) : 0;
}

inline void checkRange(double rangeMin, double rangeMax, const char* source)
{
    DZ_ASSERT(rangeMin >= 0 && rangeMax >= 0 && rangeMin <= rangeMax,
              "rangeMin >= 0 && rangeMax >= 0 && rangeMin <= rangeMax && \"Parameters out of range.\"", source);
}

} // namespace Charts
} // namespace Dazorez
