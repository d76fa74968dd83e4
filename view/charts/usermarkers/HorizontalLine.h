#pragma once

#include "view/charts/usermarkers/MarkerLine.h"

class QPainter;
class QRectF;
class QwtScaleMap;

namespace Dazorez {
namespace Charts {

// One price marked by a horizontal line across the plot, labelled with the price.
class HorizontalLine : public MarkerLine
{
public:
    HorizontalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);

    UserMarker* clone() const override;
    void moveActiveCtrlPoint(const QPointF& point) override;
    bool hitTest(const QPoint& canvas) const override;
    void setCtrlPoint(int index, const QPointF& point) override;
    void pickCtrlPoint(const QPoint& canvas) override;
    int getType() const override { return 2; }

    // Only while the line is held for dragging.
    void setValue(float price);

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

private:
    void drawPlacedLabel(QPainter* painter, const QRectF& canvasRect, const QPointF& at) const;
};

} // namespace Charts
} // namespace Dazorez
