#include "view/charts/IchimokuCloudItem.h"

#include "model/gui/QwtDoubleData.h"
#include "view/charts/ChartOptions.h"
#include "view/charts/ChartPixels.h"

#include <qwt_text.h>

#include <QPainter>


namespace Dazorez {
namespace Charts {

IchimokuCloudItem::IchimokuCloudItem(const QwtText& title)
    : ChartItem(title)
{
    if (antialiasingEnabled())
        setRenderHint(QwtPlotItem::RenderAntialiased, true);
}

void IchimokuCloudItem::setColor2(const QColor& colour)
{
    if (_Color2 == colour)
        return;
    _Color2 = colour;
    itemChanged();
}

void IchimokuCloudItem::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                             const QRectF& canvasRect) const
{
    const QwtDoubleData* spans = dynamic_cast<const QwtDoubleData*>(data());
    if (!spans || spans->size() < 2)
        return;
    const size_t size = spans->size();
    const bool sessionApart = sessionQuotation() && spans->isLast(static_cast<int>(spans->x(size - 1)));
    auto segmentAt = [&](size_t k, bool translucent) {
        const int ya1 = pixel(yMap, spans->value1(k));
        const int ya2 = pixel(yMap, spans->value1(k + 1));
        const int yb1 = pixel(yMap, spans->value2(k));
        const int yb2 = pixel(yMap, spans->value2(k + 1));
        painter->setPen((ya1 + ya2) / 2 < (yb1 + yb2) / 2 ? colorValue() : _Color2);
        drawSegment(painter, pixel(xMap, spans->x(k)), yb1, ya1, pixel(xMap, spans->x(k + 1)), yb2, ya2,
                    translucent);
    };

    painter->save();
    drawInSessionOrder(size - 1, sessionApart, segmentAt);
    painter->restore();
}

void IchimokuCloudItem::drawSegment(QPainter* painter, int x1, int yb1, int ya1, int x2, int yb2, int ya2,
                                    bool translucent) const
{
    QColor fill = painter->pen().color();
    if (translucent)
        fill.setAlphaF(fill.alphaF() * 0.7);
    fillBandSegment(painter, fill, QPoint(x1, yb1), QPoint(x1, ya1), QPoint(x2, ya2), QPoint(x2, yb2));
    painter->save();
    // The span lines stand out a little stronger than the fill.
    painter->setPen(QPen(withAlpha(colorValue(), colorValue().alphaF() * 1.5), 1));
    painter->drawLine(x1, ya1, x2, ya2);
    painter->setPen(QPen(withAlpha(_Color2, _Color2.alphaF() * 1.5), 1));
    painter->drawLine(x1, yb1, x2, yb2);
    painter->setBrush(Qt::NoBrush);
    painter->restore();
}

QRectF IchimokuCloudItem::boundingRect() const
{
    const QwtDoubleData* spans = dynamic_cast<const QwtDoubleData*>(data());
    if (!spans || spans->size() == 0)
        return widenedToBaseLine(QRectF());
    return widenedToBaseLine(scannedRect(
        spans->size(), [spans](size_t i) { return spans->x(i); }, [spans](size_t i) { return spans->value1(i); },
        [spans](size_t i) { return spans->value2(i); }));
}

} // namespace Charts
} // namespace Dazorez
