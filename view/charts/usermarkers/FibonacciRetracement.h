#pragma once

#include "view/charts/usermarkers/FibonacciMarker.h"

#include <QString>

namespace Dazorez {
namespace Charts {

// A trend line with fourteen price levels at Fibonacci ratios of the move from point 2 (0 %)
// towards point 0 (100 %), each labelled with its percentage and price.
class FibonacciRetracement : public FibonacciMarker
{
public:
    FibonacciRetracement(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);

    UserMarker* clone() const override;
    int getType() const override { return UserMarkerRecord::FibonacciRetracement; }

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

    // The level's label, "61.8% 12.35".
    static QString levelText(int level, double price);
    static double levelPrice(int level, double price0, double price2);
    static const int LevelCount = 14;
};

} // namespace Charts
} // namespace Dazorez
