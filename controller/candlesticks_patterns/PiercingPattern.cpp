#include "controller/candlesticks_patterns/PiercingPattern.h"

#include "model/QuotationData.h"
#include "model/indicators/BarPrices.h"

namespace Dazorez {
namespace CandlesticksPatterns {

namespace {

template <class Prices>
bool piercingAt(const Prices& prices, int index)
{
    const Candle a(prices, index);
    // Most bars fail on the first candle: the later ones are read only after it fits.
    if (!a.isLong() || !a.falling())
        return false;
    const Candle b(prices, index + 1);
    return b.rising() && b.o < a.l && b.c > a.mid() && b.top < a.top;
}

} // namespace

bool PiercingPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    return piercingAt(*series, index);
}

int PiercingPattern::firstStart(const PatternScan& scan, int begin, int last) const
{
    return firstStartOf(*scan.prices, begin, last,
                        [](const BarPrices& prices, int i) { return piercingAt(prices, i); });
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
