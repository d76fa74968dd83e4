#pragma once

#include "model/indicators/BarByBarIndicator.h"

namespace Dazorez {

// The bar's range extended to the previous close.
class TrueRangeIndicator : public BarByBarIndicator
{
public:
    explicit TrueRangeIndicator(QuotationDataPtr data);
};

// The largest of high - previous close, previous close - low and high - low, the first two
// compared first.
inline float trueRangeOf(float high, float low, float previousClose)
{
    const float a = high - previousClose;
    const float p = previousClose - low;
    const float c = high - low;
    const float m = p > a ? p : a;
    return m > c ? m : c;
}

float trueRangeAt(const BarPrices& data, int bar);
std::shared_ptr<TrueRangeIndicator> makeTrueRangeIndicator(QuotationDataPtr data);

} // namespace Dazorez
