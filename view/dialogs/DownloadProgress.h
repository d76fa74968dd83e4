#pragma once

#include <cstdint>
#include <optional>

namespace Dazorez {

// The share of a reply read so far as a whole percentage, cut towards zero; none for a total of 0,
// which gives no usable share. Worked in double so that large counts cannot overflow.
inline std::optional<int> progressPercent(std::int32_t current, std::int32_t total)
{
    if (total == 0)
        return std::nullopt;
    return static_cast<int>(current * 100.0 / total);
}

} // namespace Dazorez
