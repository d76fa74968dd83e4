#include "controller/candlesticks_patterns/EveningStarPattern.h"

#include "model/QuotationData.h"

namespace Dazorez {
namespace CandlesticksPatterns {

bool EveningStarPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    const Candle a(*series, index);
    // Most bars fail on the first candle: the later ones are read only after it fits.
    if (!a.isLong() || !a.rising())
        return false;
    const Candle b(*series, index + 1);
    const Candle c(*series, index + 2);
    return b.body < 0.3 * a.body && b.bottom > a.top && c.o > c.c && c.top > a.top
        && c.bottom < a.mid();
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
