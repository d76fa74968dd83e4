#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

// A hammer: a small body at the top of a long range, almost no upper shadow.
class HammerPattern : public Pattern
{
public:
    int barCount() const override { return 1; }
    int kind() const override { return Bullish; }
    bool matchesAt(const std::shared_ptr<QuotationData>& series, int index) const override;

protected:
    int firstStart(const PatternScan& scan, int begin, int last) const override;
};

} // namespace CandlesticksPatterns
} // namespace Dazorez
