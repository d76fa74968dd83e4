#include "view/charts/usermarkers/OnePointMarker.h"

#include "view/charts/ChartParts.h"
#include "view/charts/usermarkers/UserMarker_p.h"

namespace Dazorez {
namespace Charts {

using namespace UserMarkers;

OnePointMarker::OnePointMarker(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : UserMarker(std::move(data), std::move(parameters))
    , QwtPlotItem(QwtText(QString()))
{
    setZ(PointDrawingZ);
}

void OnePointMarker::copyPointTo(OnePointMarker& copy) const
{
    copyBaseTo(copy);
    copy.setRenderHint(RenderAntialiased, testRenderHint(RenderAntialiased));
    copy.setAxes(xAxis(), yAxis());
    copy._Point = _Point;
    copy.selectCtrlPoint(getActiveCtrlPoint());
}

void OnePointMarker::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    (void)index;
    _Point = QPointF(point.x(), cents(point.y()));
}

QPointF OnePointMarker::getCtrlPoint(int) const
{
    return _Point;
}

void OnePointMarker::moveActiveCtrlPoint(const QPointF& point)
{
    if (getActiveCtrlPoint() != 0)
        return;
    if (point.x() >= 0 && point.x() < barBound())
        _Point.setX(point.x());
    _Point.setY(cents(point.y()));
}

void OnePointMarker::pickCtrlPoint(const QPoint& canvas)
{
    const QPoint at = canvasPixel(_Point);
    const bool near = hitTest(canvas) || distance(canvas, QPointF(at.x() - 6, at.y())) < getTolerance();
    setActiveCtrlPoint(near ? 0 : -1);
}

} // namespace Charts
} // namespace Dazorez
