#include "controller/candlesticks_patterns/EveningStarPattern.h"

#include "model/QuotationData.h"
#include "model/indicators/BarPrices.h"

namespace Dazorez {
namespace CandlesticksPatterns {

namespace {

template <class Prices>
bool eveningStarAt(const Prices& prices, int index)
{
    const Candle a(prices, index);
    // Most bars fail on the first candle: the later ones are read only after it fits.
    if (!a.isLong() || !a.rising())
        return false;
    const Candle b(prices, index + 1);
    const Candle c(prices, index + 2);
    return b.body < 0.3 * a.body && b.bottom > a.top && c.o > c.c && c.top > a.top
        && c.bottom < a.mid();
}

} // namespace

bool EveningStarPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    return eveningStarAt(*series, index);
}

int EveningStarPattern::firstStart(const PatternScan& scan, int begin, int last) const
{
    return firstStartOf(*scan.prices, begin, last,
                        [](const BarPrices& prices, int i) { return eveningStarAt(prices, i); });
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
