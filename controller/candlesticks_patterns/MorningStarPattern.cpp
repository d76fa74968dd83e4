#include "controller/candlesticks_patterns/MorningStarPattern.h"

#include "model/QuotationData.h"

namespace Dazorez {
namespace CandlesticksPatterns {

bool MorningStarPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    const Candle a(*series, index);
    const Candle b(*series, index + 1);
    const Candle c(*series, index + 2);
    return a.isLong() && a.falling() && b.body < 0.3 * a.body && b.top < a.bottom && c.rising() && c.bottom < a.bottom
        && c.top > a.mid();
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
