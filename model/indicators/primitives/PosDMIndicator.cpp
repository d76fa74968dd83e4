#include "model/indicators/primitives/PosDMIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

#include <cmath>

namespace Dazorez {

float posDMAt(const BarPrices& data, int bar)
{
    const float up = data.high(bar) - data.high(bar - 1);
    const float down = data.low(bar - 1) - data.low(bar);
    return keptIf((up > 0.0f) & (up > down), up);
}

PosDMIndicator::PosDMIndicator(QuotationDataPtr data)
    : BarByBarIndicator(std::move(data), &QuotationData::getHighSeries, &overBars<&posDMAt>, 1, "model/indicators/primitives/PosDMIndicator")
{
}

std::shared_ptr<PosDMIndicator> makePosDMIndicator(QuotationDataPtr data)
{
    return std::make_shared<PosDMIndicator>(std::move(data));
}

} // namespace Dazorez
