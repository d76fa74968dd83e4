#include "controller/candlesticks_patterns/HammerPattern.h"

#include "controller/candlesticks_patterns/PricePatternWalk.h"

namespace Dazorez {
namespace CandlesticksPatterns {

template <class Prices>
bool HammerPattern::holdsAt(const Prices& prices, int index)
{
    const Candle a(prices, index);
    return a.smallBodyAtEnd(a.upperShadow());
}

template class PricePattern<HammerPattern>;

} // namespace CandlesticksPatterns
} // namespace Dazorez
