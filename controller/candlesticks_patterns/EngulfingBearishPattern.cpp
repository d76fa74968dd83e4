#include "controller/candlesticks_patterns/EngulfingBearishPattern.h"

#include "model/QuotationData.h"
#include "model/indicators/BarPrices.h"

namespace Dazorez {
namespace CandlesticksPatterns {

namespace {

template <class Prices>
bool engulfingBearishAt(const Prices& prices, int index)
{
    const Candle a(prices, index);
    // Most bars fail on the first candle: the later ones are read only after it fits.
    if (!a.isLong() || !a.rising())
        return false;
    const Candle b(prices, index + 1);
    return b.falling() && b.top > a.top && b.bottom < a.bottom;
}

} // namespace

bool EngulfingBearishPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    return engulfingBearishAt(*series, index);
}

int EngulfingBearishPattern::firstStart(const PatternScan& scan, int begin, int last) const
{
    return firstStartOf(*scan.prices, begin, last,
                        [](const BarPrices& prices, int i) { return engulfingBearishAt(prices, i); });
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
