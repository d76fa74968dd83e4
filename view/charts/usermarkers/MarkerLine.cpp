#include "view/charts/usermarkers/MarkerLine.h"

#include "view/charts/ChartPixels.h"
#include "view/charts/usermarkers/UserMarker_p.h"

#include <QPainter>

namespace Dazorez {
namespace Charts {

using namespace UserMarkers;

MarkerLine::MarkerLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : UserMarker(std::move(data), std::move(parameters))
{
    QPen pen = builtInLinePen();
    readParameter("pen", pen);
    QwtPlotMarker::setLinePen(pen);
}

void MarkerLine::drawHandles(QPainter* painter, std::initializer_list<QPointF> centres) const
{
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
