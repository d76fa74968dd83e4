#pragma once

#include "controller/candlesticks_patterns/Pattern.h"

namespace Dazorez {
namespace CandlesticksPatterns {

// A hammer: a small body at the top of a long range, almost no upper shadow.
class HammerPattern : public PricePattern<HammerPattern>
{
public:
    int barCount() const override { return 1; }
    int kind() const override { return Bullish; }
    // The rule at bars index … index + barCount() − 1, read from the series or its arrays.
    template <class Prices>
    __attribute__((always_inline)) static bool holdsAt(const Prices& prices, int index);
};

// Instantiated in the detector's own file, where its rule is defined.
extern template class PricePattern<HammerPattern>;

} // namespace CandlesticksPatterns
} // namespace Dazorez
