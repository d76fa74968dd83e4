#include "model/indicators/primitives/NegDMIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

#include <cmath>

namespace Dazorez {

float negDMAt(const BarPrices& data, int bar)
{
    const float up = data.high(bar) - data.high(bar - 1);
    const float down = data.low(bar - 1) - data.low(bar);
    return keptIf((down > 0.0f) & (down > up), down);
}

NegDMIndicator::NegDMIndicator(QuotationDataPtr data)
    : BarByBarIndicator(std::move(data), &QuotationData::getLowSeries, &overBars<&negDMAt>, 1, "model/indicators/primitives/NegDMIndicator")
{
}

std::shared_ptr<NegDMIndicator> makeNegDMIndicator(QuotationDataPtr data)
{
    return std::make_shared<NegDMIndicator>(std::move(data));
}

} // namespace Dazorez
