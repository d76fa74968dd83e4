#include "model/indicators/primitives/TrueRangeIndicator.h"

#include "model/QuotationData.h"

#include <cmath>

namespace Dazorez {

float trueRangeAt(const BarPrices& data, int bar)
{
    const float previousClose = data.close(bar - 1);
    const float a = data.high(bar) - previousClose;
    const float p = previousClose - data.low(bar);
    const float c = data.high(bar) - data.low(bar);
    const float m = p > a ? p : a;
    return m > c ? m : c;
}

TrueRangeIndicator::TrueRangeIndicator(QuotationDataPtr data)
    : BarByBarIndicator(std::move(data), &QuotationData::getCloseSeries, &overBars<&trueRangeAt>, 1, "model/indicators/primitives/TrueRangeIndicator")
{
}

std::shared_ptr<TrueRangeIndicator> makeTrueRangeIndicator(QuotationDataPtr data)
{
    return std::make_shared<TrueRangeIndicator>(std::move(data));
}

} // namespace Dazorez
