#pragma once

// The members of PricePattern, for the detectors' own files (see Pattern.h).

#include "controller/candlesticks_patterns/Pattern.h"
#include "model/QuotationData.h"

namespace Dazorez {
namespace CandlesticksPatterns {

template <class Detector>
bool PricePattern<Detector>::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    return Detector::holdsAt(*series, index);
}

template <class Detector>
int PricePattern<Detector>::firstStart(const PatternScan& scan, int begin, int last) const
{
    return firstStartOf(scan.prices(), begin, last,
                        [](const PriceArrays& prices, int i) { return Detector::holdsAt(prices, i); });
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
