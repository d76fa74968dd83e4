#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

// A bullish engulfing: a long falling candle whose body lies inside the next, rising one's body.
class EngulfingBullishPattern : public Pattern
{
public:
    int barCount() const override { return 2; }
    int kind() const override { return Bullish; }
    bool matchesAt(const std::shared_ptr<QuotationData>& series, int index) const override;

protected:
    int firstStart(const PatternScan& scan, int begin, int last) const override;
};

} // namespace CandlesticksPatterns
} // namespace Dazorez
