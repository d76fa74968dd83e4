#include "controller/candlesticks_patterns/PiercingPattern.h"

#include "model/QuotationData.h"

namespace Dazorez {
namespace CandlesticksPatterns {

bool PiercingPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    const Candle a(*series, index);
    const Candle b(*series, index + 1);
    return a.isLong() && a.falling() && b.rising() && b.o < a.l && b.c > a.mid() && b.top < a.top;
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
