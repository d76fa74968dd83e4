#include "model/indicators/primitives/TrueLowIndicator.h"

#include "model/QuotationData.h"

#include <cmath>

namespace Dazorez {

float trueLowAt(const BarPrices& data, int bar)
{
    const float low = data.low(bar);
    const float previousClose = data.close(bar - 1);
    // An unordered comparison (a not-a-number operand) keeps the low.
    return (low <= previousClose || std::isnan(low) || std::isnan(previousClose)) ? low : previousClose;
}

TrueLowIndicator::TrueLowIndicator(QuotationDataPtr data)
    : BarByBarIndicator(std::move(data), &QuotationData::getCloseSeries, &overBars<&trueLowAt>, 1, "model/indicators/primitives/TrueLowIndicator")
{
}

std::shared_ptr<TrueLowIndicator> makeTrueLowIndicator(QuotationDataPtr data)
{
    return std::make_shared<TrueLowIndicator>(std::move(data));
}

} // namespace Dazorez
