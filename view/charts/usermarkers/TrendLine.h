#pragma once

#include "view/charts/usermarkers/UserMarker.h"

#include <qwt_plot_curve.h>

#include <cstdint>

class QPainter;
class QRectF;
class QwtScaleMap;

namespace Dazorez {
namespace Charts {

// A segment between two ends (points 0 and 2), optionally prolonged to the plot's edges; the
// middle point (1) sits under the ends' pixel midpoint and carries the whole line.
class TrendLine : public UserMarker, public QwtPlotCurve
{
public:
    TrendLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);
    ~TrendLine() override;

    void attach(QwtPlot* plot) override { QwtPlotItem::attach(plot); }
    void detach() override { QwtPlotItem::detach(); }
    UserMarker* clone() const override;
    bool isValid() const override;
    void moveActiveCtrlPoint(const QPointF& point) override;
    bool hitTest(const QPoint& canvas) const override;
    using UserMarker::hitTestInMaps;
    bool hitTestInMaps(const QPoint& canvas, const CanvasMaps& maps) const override;
    // Final, so that the hit test reads it without a virtual call.
    int getTolerance() const final { return UserMarker::getTolerance(); }
    bool isCtrlPointStored(int index) const override { return index != 1; }
    void setCtrlPoint(int index, const QPointF& point) override;
    int getCtrlPointNumber() const override { return 3; }
    QPointF getCtrlPoint(int index) const override;
    void select() override { setSelected(true); }
    void deselect() override { setSelected(false); }
    void pickCtrlPoint(const QPoint& canvas) override;
    void selectCtrlPoint(int index) override;
    void setSelected(bool selected) override;
    int getType() const override { return UserMarkerRecord::TrendLine; }
    int getParamNumber() const override { return 6; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    void setPen(const QPen& pen);
    void setInfinityLeft(bool on);
    void setInfinityRight(bool on);
    void setAntialiasing(bool on);
    bool isAntialiasing() const;
    bool isInfinityLeft() const;
    bool isInfinityRight() const;
    void setSnapToBars(bool on) { _SnapToBars = on; }

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

protected:
    // The copy's trend-line state: flags, curve, points and active point.
    void copyLineTo(TrendLine& copy) const;
    void drawLine(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                  const QRectF& canvasRect) const;
    // Works out the pixel ends the hit test keeps, on the given maps.
    void updatePixelEnds(const CanvasMaps& maps) const;

    struct Flags;
    std::unique_ptr<Flags> _Flags;
    bool _SnapToBars = true;
    bool _Unplaced = true;
};

} // namespace Charts
} // namespace Dazorez
