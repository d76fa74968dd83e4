#include "model/gui/QwtData.h"

#include <algorithm>

namespace Dazorez {
namespace Charts {

QRectF QwtData::boundingRect() const
{
    const size_t n = size();
    if (n == 0)
        return QRectF(1.0, 1.0, -2.0, -2.0);
    double minX = x(0), maxX = minX, minY = y(0), maxY = minY;
    for (size_t i = 1; i < n; ++i) {
        const double xi = x(i), yi = y(i);
        minX = std::min(minX, xi);
        maxX = std::max(maxX, xi);
        minY = std::min(minY, yi);
        maxY = std::max(maxY, yi);
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

} // namespace Charts
} // namespace Dazorez
