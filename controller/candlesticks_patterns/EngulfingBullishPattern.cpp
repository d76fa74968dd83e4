#include "controller/candlesticks_patterns/EngulfingBullishPattern.h"

#include "model/QuotationData.h"

namespace Dazorez {
namespace CandlesticksPatterns {

bool EngulfingBullishPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    const Candle a(*series, index);
    const Candle b(*series, index + 1);
    return a.isLong() && a.falling() && b.rising() && b.top > a.top && b.bottom < a.bottom;
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
