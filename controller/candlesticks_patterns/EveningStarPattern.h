#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

// An evening star: a long rising candle, a small body above its body, then a falling candle that
// closes below the middle of the first body.
class EveningStarPattern : public PricePattern<EveningStarPattern>
{
public:
    int barCount() const override { return 3; }
    int kind() const override { return Bearish; }
    // The rule at bars index … index + barCount() − 1, read from the series or its arrays.
    template <class Prices>
    __attribute__((always_inline)) static bool holdsAt(const Prices& prices, int index);
};

// Instantiated in the detector's own file, where its rule is defined.
extern template class PricePattern<EveningStarPattern>;

} // namespace CandlesticksPatterns
} // namespace Dazorez
