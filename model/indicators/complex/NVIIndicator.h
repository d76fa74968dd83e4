#pragma once

#include "model/indicators/VolumeIndexIndicator.h"

namespace Dazorez {

// The negative volume index: from 100, moved by the close only on bars whose volume fell.
class NVIIndicator : public VolumeIndexIndicator
{
public:
    NVIIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod, const IndicatorParam& signal2Period);
};

float nviStep(const BarPrices& data, int i, float previous);

std::shared_ptr<NVIIndicator> makeNVIIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod,
                                                   const IndicatorParam& signal2Period);

} // namespace Dazorez
