#pragma once

#include "model/indicators/BarByBarIndicator.h"

namespace Dazorez {

// Volume (in hundreds of millions) per unit of the bar's range; 0 for a bar without range.
class VolumeBoxRatioIndicator : public BarByBarIndicator
{
public:
    explicit VolumeBoxRatioIndicator(QuotationDataPtr data);
};

float volumeBoxRatioAt(const BarPrices& data, int bar);
std::shared_ptr<VolumeBoxRatioIndicator> makeVolumeBoxRatioIndicator(QuotationDataPtr data);

} // namespace Dazorez
