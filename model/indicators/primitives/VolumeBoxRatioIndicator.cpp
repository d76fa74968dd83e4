#include "model/indicators/primitives/VolumeBoxRatioIndicator.h"

#include "model/QuotationData.h"

#include <cmath>

namespace Dazorez {

float volumeBoxRatioAt(const QuotationDataPtr& data, int bar)
{
    const double volume = static_cast<double>(data->volume(bar)) / 100000000.0;
    return static_cast<float>(volume / (data->high(bar) - data->low(bar)));
}

VolumeBoxRatioIndicator::VolumeBoxRatioIndicator(QuotationDataPtr data)
    : BarByBarIndicator(std::move(data), &QuotationData::getCloseSeries, &volumeBoxRatioAt, 0, "model/indicators/primitives/VolumeBoxRatioIndicator")
{
}

std::shared_ptr<VolumeBoxRatioIndicator> makeVolumeBoxRatioIndicator(QuotationDataPtr data)
{
    return std::make_shared<VolumeBoxRatioIndicator>(std::move(data));
}

} // namespace Dazorez
