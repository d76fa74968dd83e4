#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

// A dark cloud cover: a long rising candle, then a falling one that opens above its high and closes
// below the middle of its body.
class DarkCloudCoverPattern : public PricePattern<DarkCloudCoverPattern>
{
public:
    int barCount() const override { return 2; }
    int kind() const override { return Bearish; }
    // The rule at bars index … index + barCount() − 1, read from the series or its arrays.
    template <class Prices>
    __attribute__((always_inline)) static bool holdsAt(const Prices& prices, int index);
};

// Instantiated in the detector's own file, where its rule is defined.
extern template class PricePattern<DarkCloudCoverPattern>;

} // namespace CandlesticksPatterns
} // namespace Dazorez
