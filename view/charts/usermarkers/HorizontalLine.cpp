#include "view/charts/usermarkers/HorizontalLine.h"

#include "view/charts/ChartPixels.h"
#include "view/charts/LabelLayout.h"
#include "view/charts/usermarkers/UserMarker_p.h"

#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Dazorez {
namespace Charts {

using namespace UserMarkers;

HorizontalLine::HorizontalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : MarkerLine(std::move(data), std::move(parameters), HLine)
{
    setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
}

namespace {

QString priceText(double price)
{
    return QString("%L1").arg(price, 0, 'f', 2, QLatin1Char(' '));
}

} // namespace

UserMarker* HorizontalLine::clone() const
{
    auto* copy = new HorizontalLine(_Data, _Parameters);
    copyMarkerLineTo(*copy);
    return copy;
}

void HorizontalLine::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    (void)index;
    QwtPlotMarker::setValue(point.x(), cents(point.y()));
    setLabelText(priceText(point.y()));
}

void HorizontalLine::moveActiveCtrlPoint(const QPointF& point)
{
    if (getActiveCtrlPoint() != 0)
        return;
    const double x = point.x() >= 0 && point.x() < barBound() ? point.x() : xValue();
    QwtPlotMarker::setValue(x, cents(point.y()));
    setLabelText(priceText(point.y()));
}

void HorizontalLine::setValue(float price)
{
    if (getActiveCtrlPoint() != 0)
        return;
    QwtPlotMarker::setValue(xValue(), price);
    setLabelText(priceText(price));
    replotAttached();
}

// The label stands at the right end above the line as the marker puts it; where a label or an icon
// drawn before it stands there, below the line or farther left along it.
void HorizontalLine::drawLabel(QPainter* painter, const QRectF& canvasRect, const QPointF& at) const
{
    LabelLayout* layout = LabelLayout::of(plot());
    if (!layout || label().isEmpty()) {
        MarkerLine::drawLabel(painter, canvasRect, at);
        return;
    }
    // The marker's own placement of a right-aligned label above a horizontal line.
    const double halfPen = std::max(0.5, linePen().widthF() / 2);
    const double gap = halfPen + spacing();
    const QSizeF size = label().textSize(painter->font());
    const QRectF preferred(canvasRect.right() - 1 - gap - size.width(), at.y() - gap - size.height(), size.width(),
                           size.height());
    const QRect wanted = preferred.toAlignedRect();
    const int across = static_cast<int>(std::ceil(size.height() + 2 * gap));
    const QRect chosen =
        layout->place(LabelLayout::alongLine(wanted, across, static_cast<int>(canvasRect.left())), label().text());
    MarkerLine::drawLabel(painter, canvasRect.adjusted(0, 0, chosen.left() - wanted.left(), 0),
                          at + QPointF(0, chosen.top() - wanted.top()));
}

} // namespace Charts
} // namespace Dazorez
