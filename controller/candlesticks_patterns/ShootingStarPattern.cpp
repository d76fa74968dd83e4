#include "controller/candlesticks_patterns/ShootingStarPattern.h"

#include "controller/candlesticks_patterns/PricePatternWalk.h"

namespace Dazorez {
namespace CandlesticksPatterns {

template <class Prices>
bool ShootingStarPattern::holdsAt(const Prices& prices, int index)
{
    const Candle a(prices, index);
    return a.smallBodyAtEnd(a.lowerShadow());
}

template class PricePattern<ShootingStarPattern>;

} // namespace CandlesticksPatterns
} // namespace Dazorez
