#pragma once

#include "view/charts/usermarkers/FibonacciMarker.h"

#include <QString>

namespace Dazorez {
namespace Charts {

// A trend line whose span in bars is a time unit: vertical lines at Fibonacci-growing multiples of
// it from point 0, each labelled with the zone it closes.
class FibonacciTimeZone : public FibonacciMarker
{
public:
    FibonacciTimeZone(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);

    UserMarker* clone() const override;
    int getType() const override { return UserMarkerRecord::FibonacciTimeZone; }

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

    // The zone lines' offsets in units from point 0, and their labels.
    static const int ZoneCount = 22;
    static int zoneOffset(int line);
    static QString zoneLabel(int line);
};

} // namespace Charts
} // namespace Dazorez
