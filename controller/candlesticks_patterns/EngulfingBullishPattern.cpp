#include "controller/candlesticks_patterns/EngulfingBullishPattern.h"

#include "model/QuotationData.h"

namespace Dazorez {
namespace CandlesticksPatterns {

bool EngulfingBullishPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    const Candle a(*series, index);
    // Most bars fail on the first candle: the later ones are read only after it fits.
    if (!a.isLong() || !a.falling())
        return false;
    const Candle b(*series, index + 1);
    return b.rising() && b.top > a.top && b.bottom < a.bottom;
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
