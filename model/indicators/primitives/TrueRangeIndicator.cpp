#include "model/indicators/primitives/TrueRangeIndicator.h"

#include "model/QuotationData.h"

namespace Dazorez {

float trueRangeAt(const BarPrices& data, int bar)
{
    return trueRangeOf(data.high(bar), data.low(bar), data.close(bar - 1));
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
