#pragma once

#include "view/charts/ChartItem.h"

class QPainter;

namespace Dazorez {
namespace Charts {

// The Ichimoku cloud between two spans: the first colour where the first span lies above the
// second on screen, the second colour elsewhere.
class IchimokuCloudItem : public ChartItem
{
public:
    explicit IchimokuCloudItem(const QwtText& title = QwtText());

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
    // From the smallest to the largest bar number, from the smallest first value to the largest
    // second value.
    QRectF boundingRect() const override;

    void setColor(const QColor& colour) { setColorValue(colour); }
    QColor color() const { return colorValue(); }
    void setColor2(const QColor& colour);
    QColor color2() const { return _Color2; }

protected:
    virtual void drawSegment(QPainter* painter, int x1, int yb1, int ya1, int x2, int yb2, int ya2,
                             bool translucent) const;

private:
    QColor _Color2;
};

} // namespace Charts
} // namespace Dazorez
