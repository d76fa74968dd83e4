#include "controller/candlesticks_patterns/EngulfingBearishPattern.h"

#include "model/QuotationData.h"

namespace Dazorez {
namespace CandlesticksPatterns {

bool EngulfingBearishPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    const Candle a(*series, index);
    const Candle b(*series, index + 1);
    return a.isLong() && a.rising() && b.falling() && b.top > a.top && b.bottom < a.bottom;
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
