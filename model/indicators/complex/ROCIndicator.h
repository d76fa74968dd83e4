#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Rate of change: the percent change of the close over `period` bars.
class ROCIndicator : public CompositeIndicator
{
public:
    ROCIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod);
};

IndicatorPtr makeROCIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod);

} // namespace Dazorez
