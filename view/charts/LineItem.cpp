#include "view/charts/LineItem.h"

#include "model/gui/QwtDataRangeWrapper.h"
#include "view/charts/ChartPixels.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace Dazorez {
namespace Charts {

struct LineItem::PrivateData
{
    std::unique_ptr<QwtData> data{new QwtPolygonFData};
    QPen pen{Qt::black, 0};
    int style = LineItem::Lines;
    bool session = false;
};

LineItem::LineItem()
    : d(new PrivateData)
{
    setItemAttribute(QwtPlotItem::Legend, true);
    setItemAttribute(QwtPlotItem::AutoScale, true);
    setZ(20.0);
}

LineItem::~LineItem() = default;

int LineItem::rtti() const
{
    return QwtPlotItem::Rtti_PlotUserItem;
}

void LineItem::setStyle(int style)
{
    if (d->style == style)
        return;
    d->style = style;
    itemChanged();
}

int LineItem::style() const
{
    return d->style;
}

void LineItem::setPen(const QPen& pen)
{
    if (d->pen == pen)
        return;
    d->pen = pen;
    itemChanged();
}

const QPen& LineItem::pen() const
{
    return d->pen;
}

void LineItem::setData(const QwtData& data)
{
    d->data.reset(data.copy());
    itemChanged();
}

void LineItem::clearData()
{
    d->data.reset();
    itemChanged();
}

QwtData* LineItem::data() const
{
    return d->data.get();
}

int LineItem::dataSize() const
{
    return d->data ? static_cast<int>(d->data->size()) : 0;
}

void LineItem::setSessionQuotation(bool session)
{
    d->session = session;
}

QRectF LineItem::boundingRect() const
{
    return d->data ? d->data->boundingRect() : QRectF(1.0, 1.0, -2.0, -2.0);
}

void LineItem::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                    const QRectF& canvasRect) const
{
    draw(painter, xMap, yMap, 0, -1);
}

void LineItem::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, int from, int to) const
{
    if (!painter || !d->data || d->data->size() == 0)
        return;
    const int last = static_cast<int>(d->data->size()) - 1;
    if (to < 0)
        to = last;
    from = qBound(0, from, last);
    to = qBound(0, to, last);
    if (from > to)
        std::swap(from, to);
    painter->save();
    painter->setPen(d->pen);
    drawCurve(painter, d->style, xMap, yMap, from, to);
    painter->restore();
}

void LineItem::drawCurve(QPainter* painter, int style, const QwtScaleMap& xMap, const QwtScaleMap& yMap, int from,
                         int to) const
{
    if (style != Lines)
        return;
    const QwtData& data = *d->data;
    QPolygon points;
    points.reserve(to - from + 1);
    for (int k = from; k <= to; ++k)
        points.append(QPoint(pixel(xMap, data.x(k)), pixel(yMap, data.y(k))));

    const QwtDataRangeWrapper* series = dynamic_cast<const QwtDataRangeWrapper*>(&data);
    if (series && d->session && points.size() >= 2 && series->isLast(static_cast<int>(data.x(to)))) {
        const QPen opaque = painter->pen();
        QPen translucent = opaque;
        translucent.setColor(withAlpha(opaque.color(), 0.4));
        painter->setPen(translucent);
        painter->drawLine(points[points.size() - 2], points.last());
        points.removeLast();
        painter->setPen(opaque);
    }
    painter->drawPolyline(points);
}

} // namespace Charts
} // namespace Dazorez
