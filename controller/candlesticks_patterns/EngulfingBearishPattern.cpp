#include "controller/candlesticks_patterns/EngulfingBearishPattern.h"

#include "controller/candlesticks_patterns/PricePatternWalk.h"

namespace Dazorez {
namespace CandlesticksPatterns {

template <class Prices>
bool EngulfingBearishPattern::holdsAt(const Prices& prices, int index)
{
    const Candle a(prices, index);
    // Most bars fail on the first candle: the later ones are read only after it fits.
    if (!a.isLong() || !a.rising())
        return false;
    const Candle b(prices, index + 1);
    return b.falling() && b.top > a.top && b.bottom < a.bottom;
}

template class PricePattern<EngulfingBearishPattern>;

} // namespace CandlesticksPatterns
} // namespace Dazorez
