#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Price oscillator: the difference of two simple averages relative to the first (parameter 0).
class POSIndicator : public CompositeIndicator
{
public:
    POSIndicator(QuotationDataPtr data, const IndicatorParam& shortPeriod, const IndicatorParam& longPeriod, const IndicatorParam& signalPeriod);
};

IndicatorPtr makePOSIndicator(QuotationDataPtr data, const IndicatorParam& shortPeriod, const IndicatorParam& longPeriod, const IndicatorParam& signalPeriod);

} // namespace Dazorez
