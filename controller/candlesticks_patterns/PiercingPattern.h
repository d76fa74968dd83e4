#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

// A piercing line: a long falling candle, then a rising one that opens below its low and closes above
// the middle of its body.
class PiercingPattern : public Pattern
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
