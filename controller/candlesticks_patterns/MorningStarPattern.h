#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

// A morning star: a long falling candle, a small body below its body, then a rising candle that
// closes above the middle of the first body.
class MorningStarPattern : public PricePattern<MorningStarPattern>
{
public:
    int barCount() const override { return 3; }
    int kind() const override { return Bullish; }
    // The rule at bars index … index + barCount() − 1, read from the series or its arrays.
    template <class Prices>
    __attribute__((always_inline)) static bool holdsAt(const Prices& prices, int index);
};

// Instantiated in the detector's own file, where its rule is defined.
extern template class PricePattern<MorningStarPattern>;

} // namespace CandlesticksPatterns
} // namespace Dazorez
