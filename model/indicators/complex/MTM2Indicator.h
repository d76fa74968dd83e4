#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Momentum against the average: the close minus its simple average.
class MTM2Indicator : public CompositeIndicator
{
public:
    MTM2Indicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod);
};

IndicatorPtr makeMTM2Indicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod);

} // namespace Dazorez
