#pragma once

#include "view/charts/usermarkers/MarkerLine.h"

class QPainter;
class QRectF;
class QwtScaleMap;

namespace Dazorez {
namespace Charts {

// One bar marked by a vertical line across the plot, labelled with the bar's date.
class VerticalLine : public MarkerLine
{
public:
    VerticalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);

    UserMarker* clone() const override;
    void moveActiveCtrlPoint(const QPointF& point) override;
    bool hitTest(const QPoint& canvas) const override;
    void setCtrlPoint(int index, const QPointF& point) override;
    void pickCtrlPoint(const QPoint& canvas) override;
    int getType() const override { return 1; }

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
};

} // namespace Charts
} // namespace Dazorez
