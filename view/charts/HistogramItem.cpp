#include "view/charts/HistogramItem.h"

#include "model/gui/QwtDataRangeWrapper.h"
#include "view/charts/ChartPixels.h"

#include <qwt_text.h>

#include <QPainter>
#include <QRect>

#include <algorithm>

namespace Dazorez {
namespace Charts {

HistogramItem::HistogramItem(const QwtText& title)
    : ChartItem(title)
{
}

int HistogramItem::rtti() const
{
    return QwtPlotItem::Rtti_PlotHistogram;
}

void HistogramItem::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                         const QRectF& canvasRect) const
{
    const QwtDataRangeWrapper* values = dynamic_cast<const QwtDataRangeWrapper*>(data());
    if (!values || values->size() == 0)
        return;
    const size_t size = values->size();
    const bool sessionApart = sessionQuotation() && values->isLast(static_cast<int>(values->x(size - 1)));
    const int y0 = pixel(yMap, baseLine());
    // A bar stands centred on its bar's column, as the candle above it and the cursor do, and
    // reaches a quarter of the bar spacing to each side: about half the spacing wide.
    const int reach = std::max(0, static_cast<int>(barSpacing(xMap) * 0.25));

    painter->save();
    painter->setPen(colorValue());
    auto barAt = [&](size_t i, bool translucent) {
        const int xc = pixel(xMap, values->x(i));
        const int yv = pixel(yMap, values->y(i));
        int side = reach;
        // Bars that would touch on the same side of the base line stay a pixel apart: this one
        // narrows by a pixel on each side, so that it stays centred. The last two bars are never
        // compared.
        if (!translucent && side > 0 && i + 2 < size) {
            const int nextLeft = pixel(xMap, values->x(i + 1)) - reach;
            const int nextY = pixel(yMap, values->y(i + 1));
            if (nextLeft <= xc + side + 1 && (nextY - y0) * (yv - y0) > 0)
                --side;
        }
        drawBar(painter, QRect(QPoint(xc - side, y0), QPoint(xc + side, yv - 1)), translucent);
    };
    drawInSessionOrder(size, sessionApart, barAt);
    painter->restore();
}

void HistogramItem::drawBar(QPainter* painter, const QRect& rect, bool translucent) const
{
    // fillRect leaves the painter's state as it was: nothing to save and restore per bar.
    QColor fill = painter->pen().color();
    if (translucent)
        fill.setAlphaF(0.4);
    const QRect r = rect.normalized();
    painter->fillRect(QRect(r.left(), r.top(), std::max(r.width(), 1), r.height()), fill);
}

QRectF HistogramItem::boundingRect() const
{
    const QwtData* values = data();
    return widenedToBaseLine(values ? values->boundingRect() : QRectF());
}

} // namespace Charts
} // namespace Dazorez
