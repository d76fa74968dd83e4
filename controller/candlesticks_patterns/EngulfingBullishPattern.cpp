#include "controller/candlesticks_patterns/EngulfingBullishPattern.h"

#include "model/QuotationData.h"
#include "model/indicators/BarPrices.h"

namespace Dazorez {
namespace CandlesticksPatterns {

namespace {

template <class Prices>
bool engulfingBullishAt(const Prices& prices, int index)
{
    const Candle a(prices, index);
    // Most bars fail on the first candle: the later ones are read only after it fits.
    if (!a.isLong() || !a.falling())
        return false;
    const Candle b(prices, index + 1);
    return b.rising() && b.top > a.top && b.bottom < a.bottom;
}

} // namespace

bool EngulfingBullishPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    return engulfingBullishAt(*series, index);
}

int EngulfingBullishPattern::firstStart(const PatternScan& scan, int begin, int last) const
{
    return firstStartOf(*scan.prices, begin, last,
                        [](const BarPrices& prices, int i) { return engulfingBullishAt(prices, i); });
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
