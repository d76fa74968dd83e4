#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

// A bullish engulfing: a long falling candle whose body lies inside the next, rising one's body.
class EngulfingBullishPattern : public PricePattern<EngulfingBullishPattern>
{
public:
    int barCount() const override { return 2; }
    int kind() const override { return Bullish; }
    // The rule at bars index … index + barCount() − 1, read from the series or its arrays.
    template <class Prices>
    __attribute__((always_inline)) static bool holdsAt(const Prices& prices, int index);
};

// Instantiated in the detector's own file, where its rule is defined.
extern template class PricePattern<EngulfingBullishPattern>;

} // namespace CandlesticksPatterns
} // namespace Dazorez
