#include "view/charts/usermarkers/VerticalLine.h"

#include "model/QuotationData.h"
#include "view/charts/usermarkers/UserMarker_p.h"

#include <algorithm>

namespace Dazorez {
namespace Charts {

using namespace UserMarkers;

VerticalLine::VerticalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : MarkerLine(std::move(data), std::move(parameters), VLine)
{
    setLabelAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

UserMarker* VerticalLine::clone() const
{
    auto* copy = new VerticalLine(_Data, _Parameters);
    copyMarkerLineTo(*copy);
    return copy;
}

void VerticalLine::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    (void)index;
    const double bar = wholeBar(point.x());
    setValue(bar, point.y());
    setLabelText(_Data ? QString::fromUtf8(_Data->dateText(static_cast<unsigned>(std::max(0.0, bar)))) : QString());
}

void VerticalLine::moveActiveCtrlPoint(const QPointF& point)
{
    if (getActiveCtrlPoint() != 0)
        return;
    const double bar = wholeBar(point.x());
    if (bar >= 0 && bar < barBound()) {
        setValue(bar, point.y());
        setLabelText(QString::fromUtf8(_Data->dateText(static_cast<unsigned>(bar))));
    } else {
        setValue(xValue(), point.y());
    }
}

} // namespace Charts
} // namespace Dazorez
