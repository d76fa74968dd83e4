#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

// A dark cloud cover: a long rising candle, then a falling one that opens above its high and closes
// below the middle of its body.
class DarkCloudCoverPattern : public Pattern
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
