#include "controller/candlesticks_patterns/ShootingStarPattern.h"

#include "model/QuotationData.h"
#include "model/indicators/BarPrices.h"

namespace Dazorez {
namespace CandlesticksPatterns {

namespace {

template <class Prices>
bool shootingStarAt(const Prices& prices, int index)
{
    const Candle a(prices, index);
    return a.lowerShadow() < 0.05 * a.range && a.range >= 3.0 * a.body && a.body > 0.05 * a.range;
}

} // namespace

bool ShootingStarPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    return shootingStarAt(*series, index);
}

int ShootingStarPattern::firstStart(const PatternScan& scan, int begin, int last) const
{
    return firstStartOf(*scan.prices, begin, last,
                        [](const BarPrices& prices, int i) { return shootingStarAt(prices, i); });
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
