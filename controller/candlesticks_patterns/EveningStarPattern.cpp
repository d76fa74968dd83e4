#include "controller/candlesticks_patterns/EveningStarPattern.h"

#include "controller/candlesticks_patterns/PricePatternWalk.h"

namespace Dazorez {
namespace CandlesticksPatterns {

template <class Prices>
bool EveningStarPattern::holdsAt(const Prices& prices, int index)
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

template class PricePattern<EveningStarPattern>;

} // namespace CandlesticksPatterns
} // namespace Dazorez
