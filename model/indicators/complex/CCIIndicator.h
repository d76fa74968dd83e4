#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Commodity channel index over the typical price; its signal is an exponential average.
class CCIIndicator : public CompositeIndicator
{
public:
    CCIIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod);
};

IndicatorPtr makeCCIIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod);

} // namespace Dazorez
