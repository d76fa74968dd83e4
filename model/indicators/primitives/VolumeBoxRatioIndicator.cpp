#include "model/indicators/primitives/VolumeBoxRatioIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

#include <cmath>

namespace Dazorez {

float volumeBoxRatioAt(const BarPrices& data, int bar)
{
    const double volume = static_cast<double>(data.volume(bar)) / 100000000.0;
    const float range = data.high(bar) - data.low(bar);
    // A bar without range gives 0, not infinity or not-a-number: the ease of movement divides
    // by this value, and its division gives 0 for a zero divisor, as it would for infinity.
    // Chosen after dividing rather than by a branch, so that a loop over the bars runs in vectors.
    const float ratio = static_cast<float>(volume / range);
    return chosenIf(range == 0.0f, 0.0f, ratio);
}

VolumeBoxRatioIndicator::VolumeBoxRatioIndicator(QuotationDataPtr data)
    : BarByBarIndicator(std::move(data), &QuotationData::getCloseSeries, &overBars<&volumeBoxRatioAt>, 0, "model/indicators/primitives/VolumeBoxRatioIndicator")
{
}

std::shared_ptr<VolumeBoxRatioIndicator> makeVolumeBoxRatioIndicator(QuotationDataPtr data)
{
    return std::make_shared<VolumeBoxRatioIndicator>(std::move(data));
}

} // namespace Dazorez
