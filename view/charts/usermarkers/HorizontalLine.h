#pragma once

#include "view/charts/usermarkers/UserMarker.h"

#include <qwt_plot_marker.h>

class QPainter;
class QRectF;
class QwtScaleMap;

namespace Dazorez {
namespace Charts {

// One price marked by a horizontal line across the plot, labelled with the price.
class HorizontalLine : public UserMarker, public QwtPlotMarker
{
public:
    HorizontalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);

    void attach(QwtPlot* plot) override { QwtPlotItem::attach(plot); }
    void detach() override { QwtPlotItem::detach(); }
    UserMarker* clone() const override;
    bool isValid() const override { return true; }
    void moveActiveCtrlPoint(const QPointF& point) override;
    bool hitTest(const QPoint& canvas) const override;
    void setCtrlPoint(int index, const QPointF& point) override;
    int getCtrlPointNumber() const override { return 1; }
    QPointF getCtrlPoint(int index) const override;
    void pickCtrlPoint(const QPoint& canvas) override;
    int getType() const override { return 2; }
    int getParamNumber() const override { return 3; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    QPen getLinePen() const { return linePen(); }
    void setLinePen(const QPen& pen);
    // Only while the line is held for dragging.
    void setValue(float price);

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

private:
    void drawPlacedLabel(QPainter* painter, const QRectF& canvasRect, const QPointF& at) const;
};

} // namespace Charts
} // namespace Dazorez
