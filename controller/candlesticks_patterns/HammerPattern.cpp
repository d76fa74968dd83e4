#include "controller/candlesticks_patterns/HammerPattern.h"

#include "model/QuotationData.h"

namespace Dazorez {
namespace CandlesticksPatterns {

bool HammerPattern::matchesAt(const std::shared_ptr<QuotationData>& series, int index) const
{
    checkIndex(*series, index);
    const Candle a(*series, index);
    return a.upperShadow() < 0.05 * a.range && a.range >= 3.0 * a.body && a.body > 0.05 * a.range;
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
