#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Slow stochastic: the raw %K averaged over `slowing` bars.
class STSIndicator : public CompositeIndicator
{
public:
    STSIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& slowing, const IndicatorParam& signalPeriod);
};

IndicatorPtr makeSTSIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& slowing, const IndicatorParam& signalPeriod);

} // namespace Dazorez
