#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

// A shooting star: a small body at the bottom of a long range, almost no lower shadow.
class ShootingStarPattern : public Pattern
{
public:
    int barCount() const override { return 1; }
    int kind() const override { return Bearish; }
    bool matchesAt(const std::shared_ptr<QuotationData>& series, int index) const override;

protected:
    int firstStart(const PatternScan& scan, int begin, int last) const override;
};

} // namespace CandlesticksPatterns
} // namespace Dazorez
