#pragma once

#include "view/charts/usermarkers/UserMarker.h"

#include <QColor>

class QPainter;
class QRectF;
class QwtScaleMap;

namespace Dazorez {
namespace Charts {

// A filled box between two corners (points 0 and 2); point 1 is its centre handle.
class Rectangle : public UserMarker, public QwtPlotItem
{
public:
    Rectangle(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);
    ~Rectangle() override;

    void attach(QwtPlot* plot) override { QwtPlotItem::attach(plot); }
    void detach() override { QwtPlotItem::detach(); }
    UserMarker* clone() const override;
    bool isValid() const override;
    void moveActiveCtrlPoint(const QPointF& point) override;
    bool hitTest(const QPoint& canvas) const override;
    bool isCtrlPointStored(int index) const override { return index != 1; }
    void setCtrlPoint(int index, const QPointF& point) override;
    int getCtrlPointNumber() const override { return 3; }
    QPointF getCtrlPoint(int index) const override;
    void pickCtrlPoint(const QPoint& canvas) override;
    void selectCtrlPoint(int index) override;
    int getType() const override { return UserMarkerRecord::Rectangle; }
    int getParamNumber() const override { return 2; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    QColor getColor() const;
    bool hasBorder() const;
    void setColor(const QColor& colour);
    void setBorder(bool on);

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
    QRectF boundingRect() const override;

private:
    struct State;
    std::unique_ptr<State> _State;
    bool _Unplaced = true;
    bool _SnapToBars = true;
};

} // namespace Charts
} // namespace Dazorez
