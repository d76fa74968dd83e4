#pragma once

#include "view/charts/usermarkers/UserMarker.h"

namespace Dazorez {
namespace Charts {

// What the arrow and the note share: one point, a bar and a price in cents, that a press on the
// drawing or at its handle takes and a drag carries along the dates; each draws itself as its own
// Qwt item.
class OnePointMarker : public UserMarker, public QwtPlotItem
{
public:
    OnePointMarker(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);

    void attach(QwtPlot* plot) override { QwtPlotItem::attach(plot); }
    void detach() override { QwtPlotItem::detach(); }
    bool isValid() const override { return true; }
    void moveActiveCtrlPoint(const QPointF& point) override;
    void setCtrlPoint(int index, const QPointF& point) override;
    int getCtrlPointNumber() const override { return 1; }
    QPointF getCtrlPoint(int index) const override;
    // The handle stands 6 pixels left of the point.
    void pickCtrlPoint(const QPoint& canvas) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

protected:
    // Gives a copy the point, the axes, the antialiasing and the active point, with what every
    // drawing copies.
    void copyPointTo(OnePointMarker& copy) const;

private:
    QPointF _Point;
};

} // namespace Charts
} // namespace Dazorez
