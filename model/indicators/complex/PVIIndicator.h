#pragma once

#include "model/indicators/VolumeIndexIndicator.h"

namespace Dazorez {

// The positive volume index: from 100, moved by the close only on bars whose volume rose.
class PVIIndicator : public VolumeIndexIndicator
{
public:
    PVIIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod, const IndicatorParam& signal2Period);
};

float pviStep(const BarPrices& data, int i, float previous);

std::shared_ptr<PVIIndicator> makePVIIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod,
                                                   const IndicatorParam& signal2Period);

} // namespace Dazorez
