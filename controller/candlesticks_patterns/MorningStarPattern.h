#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

// A morning star: a long falling candle, a small body below its body, then a rising candle that
// closes above the middle of the first body.
class MorningStarPattern : public Pattern
{
public:
    int barCount() const override { return 3; }
    int kind() const override { return Bullish; }
    bool matchesAt(const std::shared_ptr<QuotationData>& series, int index) const override;

protected:
    int firstStart(const PatternScan& scan, int begin, int last) const override;
};

} // namespace CandlesticksPatterns
} // namespace Dazorez
