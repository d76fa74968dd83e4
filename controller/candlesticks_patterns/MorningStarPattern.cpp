#include "controller/candlesticks_patterns/MorningStarPattern.h"

#include "model/QuotationData.h"
#include "model/indicators/BarPrices.h"

namespace Dazorez {
namespace CandlesticksPatterns {

namespace {

template <class Prices>
bool morningStarAt(const Prices& prices, int index)
{
    const Candle a(prices, index);
    // Most bars fail on the first candle: the later ones are read only after it fits.
    if (!a.isLong() || !a.falling())
        return false;
    const Candle b(prices, index + 1);
    const Candle c(prices, index + 2);
    return b.body < 0.3 * a.body && b.top < a.bottom && c.rising() && c.bottom < a.bottom
        && c.top > a.mid();
}

} // namespace

bool MorningStarPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    return morningStarAt(*series, index);
}

int MorningStarPattern::firstStart(const PatternScan& scan, int begin, int last) const
{
    return firstStartOf(*scan.prices, begin, last,
                        [](const BarPrices& prices, int i) { return morningStarAt(prices, i); });
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
