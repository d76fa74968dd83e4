#pragma once

#include "model/indicators/BarByBarIndicator.h"

namespace Dazorez {

// Volume (in hundreds of millions) per unit of the bar's range. A bar without range gives
// infinity (or not-a-number without volume); the ease of movement divides by it and so gets 0.
class VolumeBoxRatioIndicator : public BarByBarIndicator
{
public:
    explicit VolumeBoxRatioIndicator(QuotationDataPtr data);
};

float volumeBoxRatioAt(const QuotationDataPtr& data, int bar);
std::shared_ptr<VolumeBoxRatioIndicator> makeVolumeBoxRatioIndicator(QuotationDataPtr data);

} // namespace Dazorez
