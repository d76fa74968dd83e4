#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

// An evening star: a long rising candle, a small body above its body, then a falling candle that
// closes below the middle of the first body.
class EveningStarPattern : public Pattern
{
public:
    int barCount() const override { return 3; }
    int kind() const override { return Bearish; }
    bool matchesAt(const std::shared_ptr<QuotationData>& series, int index) const override;

protected:
    int firstStart(const PatternScan& scan, int begin, int last) const override;
};

} // namespace CandlesticksPatterns
} // namespace Dazorez
