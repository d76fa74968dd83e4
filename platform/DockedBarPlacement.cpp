#include "platform/DockedBarPlacement.h"

#include <algorithm>
#include <cmath>

namespace Dazorez {

const char* const DockedBarRegistrationFailed = "Error: QAppBar: SHAppBarMessage( ABM_NEW ) failed";

QRect dockedBarGeometry(const QRect& screen, int height)
{
    return QRect(screen.left(), screen.top(), screen.width(), height);
}

std::array<unsigned int, 12> topStrutPartial(const QRect& bar, double devicePixelRatio)
{
    const auto device = [devicePixelRatio](int logical) {
        return static_cast<unsigned int>(std::max(0L, std::lround(logical * devicePixelRatio)));
    };
    std::array<unsigned int, 12> strut{};
    strut[2] = device(bar.top() + bar.height());
    strut[8] = device(bar.left());
    // The range's end is its last pixel, not one past it.
    const unsigned int end = device(bar.left() + bar.width());
    strut[9] = end > strut[8] ? end - 1 : strut[8];
    return strut;
}

} // namespace Dazorez
