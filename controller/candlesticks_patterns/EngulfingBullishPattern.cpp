#include "controller/candlesticks_patterns/EngulfingBullishPattern.h"

#include "controller/candlesticks_patterns/PricePatternWalk.h"

namespace Dazorez {
namespace CandlesticksPatterns {

template <class Prices>
bool EngulfingBullishPattern::holdsAt(const Prices& prices, int index)
{
    const Candle a(prices, index);
    // Most bars fail on the first candle: the later ones are read only after it fits.
    if (!a.isLong() || !a.falling())
        return false;
    const Candle b(prices, index + 1);
    return b.rising() && b.top > a.top && b.bottom < a.bottom;
}

template class PricePattern<EngulfingBullishPattern>;

} // namespace CandlesticksPatterns
} // namespace Dazorez
