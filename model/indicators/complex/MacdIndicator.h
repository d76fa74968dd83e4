#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// MACD: fast minus slow exponential average of the close, its signal and their difference.
class MacdIndicator : public CompositeIndicator
{
public:
    MacdIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod, const IndicatorParam& signalPeriod);
};

IndicatorPtr makeMacdIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod, const IndicatorParam& signalPeriod);

} // namespace Dazorez
