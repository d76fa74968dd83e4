#pragma once

#include "view/charts/QuotationItem.h"

class QPainter;

namespace Dazorez {
namespace Charts {

// The price ribbon: a band between the highs and the lows behind the close line.
class OHLCBackgroundItem : public QuotationItem
{
public:
    explicit OHLCBackgroundItem(const QwtText& title = QwtText());

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

    void setColor(const QColor& colour) { setColorValue(colour); }
    QColor color() const { return colorValue(); }

protected:
    virtual void drawSegment(QPainter* painter, int x1, int yH1, int yL1, int x2, int yH2, int yL2,
                             bool translucent) const;
};

} // namespace Charts
} // namespace Dazorez
