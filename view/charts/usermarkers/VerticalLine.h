#pragma once

#include "view/charts/usermarkers/MarkerLine.h"

namespace Dazorez {
namespace Charts {

// One bar marked by a vertical line across the plot, labelled with the bar's date.
class VerticalLine : public MarkerLine
{
public:
    VerticalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);

    UserMarker* clone() const override;
    void moveActiveCtrlPoint(const QPointF& point) override;
    void setCtrlPoint(int index, const QPointF& point) override;
    int getType() const override { return UserMarkerRecord::VerticalLine; }
};

} // namespace Charts
} // namespace Dazorez
