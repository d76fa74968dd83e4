#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// TRIX: the one-bar change of a triple exponential average, as a fraction.
class TRIXIndicator : public CompositeIndicator
{
public:
    TRIXIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod);
};

IndicatorPtr makeTRIXIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod);

} // namespace Dazorez
