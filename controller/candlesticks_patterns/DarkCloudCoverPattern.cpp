#include "controller/candlesticks_patterns/DarkCloudCoverPattern.h"

#include "model/QuotationData.h"
#include "model/indicators/BarPrices.h"

namespace Dazorez {
namespace CandlesticksPatterns {

namespace {

template <class Prices>
bool darkCloudCoverAt(const Prices& prices, int index)
{
    const Candle a(prices, index);
    // Most bars fail on the first candle: the later ones are read only after it fits.
    if (!a.isLong() || !a.rising())
        return false;
    const Candle b(prices, index + 1);
    return b.o > b.c && b.o > a.h && b.c < a.mid() && b.bottom > a.bottom;
}

} // namespace

bool DarkCloudCoverPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    return darkCloudCoverAt(*series, index);
}

int DarkCloudCoverPattern::firstStart(const PatternScan& scan, int begin, int last) const
{
    return firstStartOf(*scan.prices, begin, last,
                        [](const BarPrices& prices, int i) { return darkCloudCoverAt(prices, i); });
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
