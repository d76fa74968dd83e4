#include "view/charts/OHLCBackgroundItem.h"

#include "model/gui/QwtQuotationData.h"
#include "view/charts/ChartOptions.h"
#include "view/charts/ChartPixels.h"

#include <qwt_text.h>

#include <QPainter>

namespace Dazorez {
namespace Charts {

OHLCBackgroundItem::OHLCBackgroundItem(const QwtText& title)
    : QuotationItem(title)
{
    if (antialiasingEnabled())
        setRenderHint(QwtPlotItem::RenderAntialiased, true);
}

void OHLCBackgroundItem::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                              const QRectF& canvasRect) const
{
    const QwtQuotationData* bars = quotations();
    if (!bars || bars->size() < 2)
        return;
    auto segmentAt = [&](size_t k, bool translucent) {
        drawSegment(painter, pixel(xMap, bars->x(k)), pixel(yMap, bars->high(k)), pixel(yMap, bars->low(k)),
                    pixel(xMap, bars->x(k + 1)), pixel(yMap, bars->high(k + 1)), pixel(yMap, bars->low(k + 1)),
                    translucent);
    };

    painter->save();
    painter->setPen(colorValue());
    drawInSessionOrder(bars->size() - 1, sessionBarApart(*bars), segmentAt);
    painter->restore();
}

void OHLCBackgroundItem::drawSegment(QPainter* painter, int x1, int yH1, int yL1, int x2, int yH2, int yL2,
                                     bool translucent) const
{
    QColor fill = painter->pen().color();
    if (translucent)
        fill.setAlphaF(0.7);
    fillBandSegment(painter, fill, QPoint(x1, yH1), QPoint(x1, yL1), QPoint(x2, yL2), QPoint(x2, yH2));
}

} // namespace Charts
} // namespace Dazorez
