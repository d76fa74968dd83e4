#include "view/charts/ChartItem.h"

#include "model/gui/QwtData.h"

#include <qwt_text.h>

namespace Dazorez {
namespace Charts {

struct ChartItem::PrivateData
{
    std::unique_ptr<QwtData> data;
    QColor colour;
    double baseLine = 0.0;
    bool session = false;
};

ChartItem::ChartItem(const QwtText& title)
    : QwtPlotItem(title)
    , d(new PrivateData)
{
    setItemAttribute(QwtPlotItem::AutoScale, true);
    setItemAttribute(QwtPlotItem::Legend, true);
    setZ(20.0);
}

ChartItem::~ChartItem() = default;

int ChartItem::rtti() const
{
    return QwtPlotItem::Rtti_PlotUserItem;
}

void ChartItem::setData(const QwtData& data)
{
    d->data.reset(data.copy());
    itemChanged();
}

void ChartItem::clearData()
{
    d->data.reset();
    itemChanged();
}

QwtData* ChartItem::data() const
{
    return d->data.get();
}

void ChartItem::setSessionQuotation(bool session)
{
    d->session = session;
}

bool ChartItem::sessionQuotation() const
{
    return d->session;
}

void ChartItem::setColorValue(const QColor& colour)
{
    if (d->colour == colour)
        return;
    d->colour = colour;
    itemChanged();
}

const QColor& ChartItem::colorValue() const
{
    return d->colour;
}

double ChartItem::baseLine() const
{
    return d->baseLine;
}

QRectF ChartItem::widenedToBaseLine(const QRectF& rect) const
{
    if (!d->data)
        return QRectF(0.0, 0.0, 0.0, 0.0);
    if (d->data->size() == 0)
        return QRectF(1.0, 1.0, -2.0, -2.0);
    QRectF result = rect;
    if (result.width() > 0.0 && result.height() > 0.0) {
        const double lower = result.top();
        const double upper = result.top() + result.height();
        if (upper < d->baseLine)
            result.setBottom(d->baseLine);
        else if (lower > d->baseLine)
            result.setTop(d->baseLine);
    }
    return result;
}

} // namespace Charts
} // namespace Dazorez
