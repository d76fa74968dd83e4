#pragma once

#include <qwt_scale_map.h>

#include <QColor>
#include <QtGlobal>

namespace Dazorez {
namespace Charts {

// Pixel positions of the chart items. The transform is rounded before any further step, so that
// the widths and offsets the items derive from the bar spacing come out as whole pixels.
inline int pixel(const QwtScaleMap& map, double value)
{
    return qRound(map.transform(value));
}

// The spacing of two neighbouring bars in pixels.
inline int barSpacing(const QwtScaleMap& xMap)
{
    return pixel(xMap, 1.0) - pixel(xMap, 0.0);
}

inline QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(qBound(0.0, alpha, 1.0));
    return colour;
}

} // namespace Charts
} // namespace Dazorez
