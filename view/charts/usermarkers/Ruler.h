#pragma once

#include "view/charts/usermarkers/UserMarker.h"

#include <qwt_plot_curve.h>

class QPainter;
class QRectF;
class QwtScaleMap;

namespace Dazorez {
namespace Charts {

// A measure between two points: the first price at point 0; the second price, the change and
// the change in per cent at point 2.
class Ruler : public UserMarker, public QwtPlotCurve
{
public:
    explicit Ruler(std::shared_ptr<QuotationData> data);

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
    void setSelected(bool selected) override;
    int getType() const override { return UserMarkerRecord::Ruler; }
    int getParamNumber() const override { return 2; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    void setPen(const QPen& pen);

    // "10.00" and "11.00 1.00 (10.00%)"; the per cent is "-" when the first price is 0.
    QString firstLabel() const;
    QString secondLabel() const;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

private:
    bool _SnapToBars = true;
    bool _Unplaced = true;
};

} // namespace Charts
} // namespace Dazorez
