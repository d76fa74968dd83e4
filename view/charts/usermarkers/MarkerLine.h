#pragma once

#include "view/charts/usermarkers/UserMarker.h"

#include <qwt_plot_marker.h>

#include <QPen>

#include <initializer_list>

namespace Dazorez {
namespace Charts {

// What the horizontal and the vertical line share: one point, a labelled Qwt marker line and its
// pen, stored as the parameters "line_width", "color" and "style".
class MarkerLine : public UserMarker, public QwtPlotMarker
{
public:
    MarkerLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);

    void attach(QwtPlot* plot) override { QwtPlotItem::attach(plot); }
    void detach() override { QwtPlotItem::detach(); }
    bool isValid() const override { return true; }
    int getCtrlPointNumber() const override { return 1; }
    QPointF getCtrlPoint(int index) const override;
    int getParamNumber() const override { return 3; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    QPen getLinePen() const { return linePen(); }
    void setLinePen(const QPen& pen);

protected:
    // The handles of a selected line, at the given pixels of the canvas.
    void drawHandles(QPainter* painter, std::initializer_list<QPointF> centres) const;
};

} // namespace Charts
} // namespace Dazorez
