#pragma once

#include "view/charts/QuotationItem.h"

class QPainter;

namespace Dazorez {
namespace Charts {

// Open-high-low-close bars: a vertical line with the open ticked left and the close right.
class OHLCItem : public QuotationItem
{
public:
    explicit OHLCItem(const QwtText& title = QwtText());

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

protected:
    virtual void drawBar(QPainter* painter, int x, int yO, int yH, int yL, int yC, int w, bool translucent) const;
};

} // namespace Charts
} // namespace Dazorez
