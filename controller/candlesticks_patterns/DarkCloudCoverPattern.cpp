#include "controller/candlesticks_patterns/DarkCloudCoverPattern.h"

#include "model/QuotationData.h"

namespace Dazorez {
namespace CandlesticksPatterns {

bool DarkCloudCoverPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    const Candle a(*series, index);
    // Most bars fail on the first candle: the later ones are read only after it fits.
    if (!a.isLong() || !a.rising())
        return false;
    const Candle b(*series, index + 1);
    return b.o > b.c && b.o > a.h && b.c < a.mid() && b.bottom > a.bottom;
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
