#include "controller/candlesticks_patterns/PiercingPattern.h"

#include "controller/candlesticks_patterns/PricePatternWalk.h"

namespace Dazorez {
namespace CandlesticksPatterns {

template <class Prices>
bool PiercingPattern::holdsAt(const Prices& prices, int index)
{
    const Candle a(prices, index);
    // Most bars fail on the first candle: the later ones are read only after it fits.
    if (!a.isLong() || !a.falling())
        return false;
    const Candle b(prices, index + 1);
    return b.rising() && b.o < a.l && b.c > a.mid() && b.top < a.top;
}

template class PricePattern<PiercingPattern>;

} // namespace CandlesticksPatterns
} // namespace Dazorez
