#include "view/charts/usermarkers/MarkerLine.h"

#include "view/charts/ChartParts.h"
#include "view/charts/ChartPixels.h"
#include "view/charts/usermarkers/UserMarker_p.h"

#include <qwt_plot.h>

#include <QPainter>

#include <cstdlib>
#include <vector>

namespace Dazorez {
namespace Charts {

using namespace UserMarkers;

MarkerLine::MarkerLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters, LineStyle style)
    : UserMarker(std::move(data), std::move(parameters))
{
    setLineStyle(style);
    setZ(LineDrawingZ);
    QPen pen = builtInLinePen();
    readParameter("pen", pen);
    QwtPlotMarker::setLinePen(pen);
}

void MarkerLine::copyMarkerLineTo(MarkerLine& copy) const
{
    copyBaseTo(copy);
    copy.setRenderHint(RenderAntialiased, testRenderHint(RenderAntialiased));
    copy.setLabelAlignment(labelAlignment());
    copy.QwtPlotMarker::setLinePen(linePen());
    copy.setAxes(xAxis(), yAxis());
    copy.QwtPlotMarker::setValue(xValue(), yValue());
    copy.setLabel(label());
    copy.selectCtrlPoint(getActiveCtrlPoint());
}

void MarkerLine::setLabelText(const QString& text)
{
    QwtText label(text);
    label.setBackgroundBrush(labelBacking());
    setLabel(label);
}

void MarkerLine::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                      const QRectF& canvasRect) const
{
    const QPointF at(pixel(xMap, xValue()), pixel(yMap, yValue()));
    drawLines(painter, canvasRect, at);
    drawLabel(painter, canvasRect, at);
    if (!isSelected())
        return;
    // A pixel before the line, at its ends (clear of the canvas's edge) and its middle.
    std::vector<QPointF> centres;
    if (lineStyle() == HLine) {
        const int left = static_cast<int>(canvasRect.left());
        const int right = static_cast<int>(canvasRect.right());
        const int y = static_cast<int>(at.y()) - 1;
        centres = {QPointF(left, y), QPointF((left + right) / 2, y), QPointF(right - 3, y)};
    } else {
        const int top = static_cast<int>(canvasRect.top());
        const int bottom = static_cast<int>(canvasRect.bottom());
        const int x = static_cast<int>(at.x()) - 1;
        centres = {QPointF(x, top), QPointF(x, (top + bottom) / 2), QPointF(x, bottom - 2)};
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->resetTransform();
    painter->setPen(scaledPen(linePen()));
    for (const QPointF& centre : centres)
        drawHandle(painter, linePen(), centre);
}

QPointF MarkerLine::getCtrlPoint(int) const
{
    return QPointF(xValue(), yValue());
}

int MarkerLine::pixelsAcross(const QPoint& canvas) const
{
    const QPoint line = canvasPixel(getCtrlPoint(0));
    return lineStyle() == HLine ? line.y() - canvas.y() : line.x() - canvas.x();
}

bool MarkerLine::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    return std::abs(pixelsAcross(canvas)) <= getTolerance();
}

void MarkerLine::pickCtrlPoint(const QPoint& canvas)
{
    if (!hitTest(canvas))
        return;
    setActiveCtrlPoint(std::abs(pixelsAcross(canvas) - 1) <= 4 ? 0 : -1);
}

std::string MarkerLine::getParamValue(int index) const
{
    return penParamValue(linePen(), index);
}

std::string MarkerLine::getParamName(int index) const
{
    return penParamName(index);
}

void MarkerLine::setParam(const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    QPen pen = linePen();
    applyPenParam(pen, name, value);
    QwtPlotMarker::setLinePen(pen);
}

void MarkerLine::setLinePen(const QPen& pen)
{
    writeParameter("pen", pen);
    QwtPlotMarker::setLinePen(pen);
    replotAttached();
}

} // namespace Charts
} // namespace Dazorez
