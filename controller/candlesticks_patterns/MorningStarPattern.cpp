#include "controller/candlesticks_patterns/MorningStarPattern.h"

#include "controller/candlesticks_patterns/PricePatternWalk.h"

namespace Dazorez {
namespace CandlesticksPatterns {

template <class Prices>
bool MorningStarPattern::holdsAt(const Prices& prices, int index)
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

template class PricePattern<MorningStarPattern>;

} // namespace CandlesticksPatterns
} // namespace Dazorez
