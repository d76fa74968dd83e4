#pragma once

#include <qwt_scale_map.h>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QtGlobal>

#include <algorithm>

namespace Dazorez {
namespace Charts {

// Pixel positions of the chart items. The transform is rounded before any further step, so that
// the widths and offsets the items derive from the bar spacing come out as whole pixels.
inline int pixel(const QwtScaleMap& map, double value)
{
    return qRound(map.transform(value));
}

// The value under a whole pixel: the inverse transforms start from whole pixels, so that what is
// drawn at a value is also hit and picked there.
inline double pixelValue(const QwtScaleMap& map, int px)
{
    return map.invTransform(px);
}

// Qwt 6 paints in the device's own pixels: a pen needs no scaling for the screen.
inline QPen scaledPen(const QPen& pen)
{
    return pen;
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

// How far the cursor read-out's base line moves down in an axis font (metrics) taller than the
// default font, which the read-outs' fixed base lines are set for.
inline int cursorTextDrop(const QFontMetrics& metrics)
{
    return std::max(0, metrics.ascent() - QFontMetrics(QFont()).ascent());
}

// The boxed read-out of the cursor on an axis: its outline from the outer pixels topLeft to
// bottomRight in the cursor's pen, a white inside and the text in bold from the point at.
inline void drawCursorBox(QPainter* painter, const QPen& pen, const QPoint& topLeft, const QPoint& bottomRight,
                          const QPoint& at, const QString& text)
{
    painter->save();
    painter->setPen(pen);
    painter->setBrush(QBrush(Qt::white));
    QFont bold = painter->font();
    bold.setWeight(75);
    painter->setFont(bold);
    // A stroked rectangle covers one pixel more than its size on the right and at the bottom.
    painter->drawRect(QRect(topLeft, bottomRight - QPoint(1, 1)));
    painter->drawText(at, text);
    painter->restore();
}

// A band segment of a solid colour without outline: the ribbon's and the cloud's fill.
inline void fillBandSegment(QPainter* painter, const QColor& colour, const QPoint& a, const QPoint& b,
                            const QPoint& c, const QPoint& d)
{
    painter->save();
    painter->setBrush(QBrush(colour));
    painter->setPen(Qt::NoPen);
    painter->drawPolygon(QPolygon({a, b, c, d}));
    painter->restore();
}

} // namespace Charts
} // namespace Dazorez
