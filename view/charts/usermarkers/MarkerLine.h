#pragma once

#include "view/charts/usermarkers/UserMarker.h"

#include <qwt_plot_marker.h>

#include <QPen>

namespace Dazorez {
namespace Charts {

// What the horizontal and the vertical line share: one point, a labelled Qwt marker line and its
// pen, stored as the parameters "line_width", "color" and "style", and the press on the line, which
// only the distance across it decides (in y for a horizontal line, in x for a vertical one).
class MarkerLine : public UserMarker, public QwtPlotMarker
{
public:
    // style: QwtPlotMarker::HLine or QwtPlotMarker::VLine.
    MarkerLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters, LineStyle style);

    void attach(QwtPlot* plot) override { QwtPlotItem::attach(plot); }
    void detach() override { QwtPlotItem::detach(); }
    bool isValid() const override { return true; }
    int getCtrlPointNumber() const override { return 1; }
    QPointF getCtrlPoint(int index) const override;
    bool hitTest(const QPoint& canvas) const override;
    void pickCtrlPoint(const QPoint& canvas) override;
    int getParamNumber() const override { return 3; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    QPen getLinePen() const { return linePen(); }
    void setLinePen(const QPen& pen);

    // The line and its label on the whole pixel that the hit test uses; a selected line's handles
    // at its ends and its middle.
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

protected:
    // Gives a copy the look, the axes, the point, the label and the active point, with what every
    // drawing copies.
    void copyMarkerLineTo(MarkerLine& copy) const;
    // The label's text, on the light backing of the drawings' labels.
    void setLabelText(const QString& text);

private:
    // The line's whole pixel less the point's, across the line.
    int pixelsAcross(const QPoint& canvas) const;
};

} // namespace Charts
} // namespace Dazorez
