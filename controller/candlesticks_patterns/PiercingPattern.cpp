#include "controller/candlesticks_patterns/PiercingPattern.h"

#include "model/QuotationData.h"

namespace Dazorez {
namespace CandlesticksPatterns {

bool PiercingPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    const Candle a(*series, index);
    // Most bars fail on the first candle: the later ones are read only after it fits.
    if (!a.isLong() || !a.falling())
        return false;
    const Candle b(*series, index + 1);
    return b.rising() && b.o < a.l && b.c > a.mid() && b.top < a.top;
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
