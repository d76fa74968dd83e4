#include "view/charts/OHLCItem.h"

#include "model/gui/QwtQuotationData.h"
#include "view/charts/ChartPixels.h"

#include <qwt_text.h>

#include <QPainter>

namespace Dazorez {
namespace Charts {

OHLCItem::OHLCItem(const QwtText& title)
    : QuotationItem(title)
{
}

void OHLCItem::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                    const QRectF& canvasRect) const
{
    const QwtQuotationData* bars = quotations();
    if (!bars || bars->size() == 0)
        return;
    const int w = barSpacing(xMap);
    auto barAt = [&](size_t i, bool translucent) {
        drawBar(painter, pixel(xMap, bars->x(i)), pixel(yMap, bars->open(i)), pixel(yMap, bars->high(i)),
                pixel(yMap, bars->low(i)), pixel(yMap, bars->close(i)), w, translucent);
    };

    painter->save();
    painter->setBrush(QBrush(Qt::black));
    painter->setPen(QPen(Qt::black, 1));
    drawInSessionOrder(bars->size(), sessionBarApart(*bars), barAt);
    painter->restore();
}

void OHLCItem::drawBar(QPainter* painter, int x, int yO, int yH, int yL, int yC, int w, bool translucent) const
{
    if (translucent) {
        painter->save();
        painter->setPen(QPen(withAlpha(painter->pen().color(), 0.3), 1));
        painter->setBrush(QBrush(withAlpha(painter->brush().color(), 0.3)));
    }
    painter->drawLine(x, yH, x, yL);
    const int h = static_cast<int>(w * 0.33);
    painter->drawLine(x - h, yO, x, yO);
    painter->drawLine(x + h, yC, x, yC);
    if (translucent)
        painter->restore();
}

} // namespace Charts
} // namespace Dazorez
