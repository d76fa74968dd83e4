#pragma once

#include "view/charts/ChartItem.h"

class QPainter;
class QRect;

namespace Dazorez {
namespace Charts {

// Bars from the base line: volumes and indicator histograms. Draws a QwtDataRangeWrapper only.
class HistogramItem : public ChartItem
{
public:
    explicit HistogramItem(const QwtText& title = QwtText());

    int rtti() const override;
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
    QRectF boundingRect() const override;

    void setColor(const QColor& colour) { setColorValue(colour); }
    QColor color() const { return colorValue(); }

protected:
    virtual void drawBar(QPainter* painter, const QRect& rect, bool translucent) const;
};

} // namespace Charts
} // namespace Dazorez
