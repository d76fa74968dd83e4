#include "view/charts/usermarkers/VerticalLine.h"

#include "model/QuotationData.h"
#include "view/charts/ChartPixels.h"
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

VerticalLine::VerticalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : MarkerLine(std::move(data), std::move(parameters))
{
    setLineStyle(QwtPlotMarker::VLine);
    setLabelAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

UserMarker* VerticalLine::clone() const
{
    auto* copy = new VerticalLine(_Data, _Parameters);
    copyBaseTo(*copy);
    copy->setRenderHint(RenderAntialiased, testRenderHint(RenderAntialiased));
    copy->setLineStyle(lineStyle());
    copy->setLabelAlignment(labelAlignment());
    copy->QwtPlotMarker::setLinePen(linePen());
    copy->setAxes(xAxis(), yAxis());
    copy->setValue(xValue(), yValue());
    copy->setLabel(label());
    copy->selectCtrlPoint(getActiveCtrlPoint());
    return copy;
}

void VerticalLine::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    (void)index;
    const double bar = wholeBar(point.x());
    setValue(bar, point.y());
    setLabel(QwtText(_Data ? QString::fromUtf8(_Data->dateText(static_cast<unsigned>(std::max(0.0, bar))))
                           : QString()));
}

void VerticalLine::moveActiveCtrlPoint(const QPointF& point)
{
    if (getActiveCtrlPoint() != 0)
        return;
    const double bar = wholeBar(point.x());
    if (bar >= 0 && bar < barBound()) {
        setValue(bar, point.y());
        setLabel(QwtText(QString::fromUtf8(_Data->dateText(static_cast<unsigned>(bar)))));
    } else {
        setValue(xValue(), point.y());
    }
}

bool VerticalLine::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    return std::abs(canvasPixel(getCtrlPoint(0)).x() - canvas.x()) <= getTolerance();
}

void VerticalLine::pickCtrlPoint(const QPoint& canvas)
{
    if (!hitTest(canvas))
        return;
    setActiveCtrlPoint(std::abs(canvasPixel(getCtrlPoint(0)).x() - canvas.x() - 1) <= 4 ? 0 : -1);
}

void VerticalLine::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                        const QRectF& canvasRect) const
{
    // The line and its label on the whole pixel that the hit test uses.
    const QPointF at(pixel(xMap, xValue()), pixel(yMap, yValue()));
    drawLines(painter, canvasRect, at);
    drawLabel(painter, canvasRect, at);
    if (!isSelected())
        return;
    const int top = static_cast<int>(canvasRect.top());
    const int bottom = static_cast<int>(canvasRect.bottom());
    const int x = pixel(xMap, xValue()) - 1;
    drawHandles(painter, {QPointF(x, top), QPointF(x, (top + bottom) / 2), QPointF(x, bottom - 2)});
}

} // namespace Charts
} // namespace Dazorez
