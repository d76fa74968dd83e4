#pragma once

#include "view/charts/usermarkers/MarkerLine.h"

class QPainter;
class QPointF;
class QRectF;

namespace Dazorez {
namespace Charts {

// One price marked by a horizontal line across the plot, labelled with the price.
class HorizontalLine : public MarkerLine
{
public:
    HorizontalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);

    UserMarker* clone() const override;
    void moveActiveCtrlPoint(const QPointF& point) override;
    void setCtrlPoint(int index, const QPointF& point) override;
    int getType() const override { return UserMarkerRecord::HorizontalLine; }

    // Only while the line is held for dragging.
    void setValue(float price);

protected:
    // The label stands at the right end above the line as the marker puts it; where a label or an
    // icon drawn before it stands there, below the line or farther left along it.
    void drawLabel(QPainter* painter, const QRectF& canvasRect, const QPointF& at) const override;
};

} // namespace Charts
} // namespace Dazorez
