#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

// A bearish engulfing: a long rising candle whose body lies inside the next, falling one's body.
class EngulfingBearishPattern : public Pattern
{
public:
    int barCount() const override { return 2; }
    int kind() const override { return Bearish; }
    bool matchesAt(const std::shared_ptr<QuotationData>& series, int index) const override;

protected:
    int firstStart(const PatternScan& scan, int begin, int last) const override;
};

} // namespace CandlesticksPatterns
} // namespace Dazorez
