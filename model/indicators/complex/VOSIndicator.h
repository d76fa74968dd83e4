#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Volume oscillator: the difference of two simple averages of the volume (in shares, not percent).
class VOSIndicator : public CompositeIndicator
{
public:
    VOSIndicator(QuotationDataPtr data, const IndicatorParam& shortPeriod, const IndicatorParam& longPeriod, const IndicatorParam& signalPeriod);
};

std::shared_ptr<VOSIndicator> makeVOSIndicator(QuotationDataPtr data, const IndicatorParam& shortPeriod, const IndicatorParam& longPeriod, const IndicatorParam& signalPeriod);

} // namespace Dazorez
