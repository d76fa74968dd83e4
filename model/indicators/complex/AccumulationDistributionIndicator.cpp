#include "model/indicators/complex/AccumulationDistributionIndicator.h"

#include "model/QuotationData.h"

namespace Dazorez {

float adStep(const BarPrices& data, int i, float previous)
{
    const float close = data.close(i);
    const float high = data.high(i);
    const float low = data.low(i);
    const float numerator = (close - low) - (high - close);
    float term = 0.0f;
    if (numerator != 0.0f) {
        const float range = high - low;
        // A bar without range adds nothing.
        if (range != 0.0f)
            term = static_cast<float>(numerator / range) * data.volume(i);
    }
    return term + previous;
}

AccumulationDistributionIndicator::AccumulationDistributionIndicator(QuotationDataPtr data)
    : CumulativeIndicator(std::move(data), 0.0f, &overSteps<&adStep>, "model/indicators/complex/AccumulationDistributionIndicator")
{
    calculate(false);
}

std::shared_ptr<AccumulationDistributionIndicator> makeAccumulationDistributionIndicator(QuotationDataPtr data)
{
    return std::make_shared<AccumulationDistributionIndicator>(std::move(data));
}

} // namespace Dazorez
