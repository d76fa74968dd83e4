#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Momentum: the close minus the close `period` bars earlier.
class MTM1Indicator : public CompositeIndicator
{
public:
    MTM1Indicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod);
};

IndicatorPtr makeMTM1Indicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod);

} // namespace Dazorez
