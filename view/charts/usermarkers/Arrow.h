#pragma once

#include "view/charts/usermarkers/UserMarker.h"

#include <QImage>

class QPainter;
class QRectF;
class QwtScaleMap;

namespace Dazorez {
namespace Charts {

// An up (green) or down (red, turned) arrow picture pinned to a point.
class Arrow : public UserMarker, public QwtPlotItem
{
    Q_OBJECT
public:
    explicit Arrow(std::shared_ptr<QuotationData> data);
    ~Arrow() override;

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
    int getType() const override { return 9; }
    int getParamNumber() const override { return 2; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    // 1 turns the picture by 180 degrees.
    void setDirection(int direction);
    // 0 the green picture, 1 the red one.
    void setColor(int colour);
    int getDirection() const;
    int getColorIndex() const;
    QImage getImage() const;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
    QRectF boundingRect() const override;

private:
    struct State;
    std::unique_ptr<State> _State;
};

} // namespace Charts
} // namespace Dazorez
