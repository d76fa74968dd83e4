#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Chaikin oscillator: the difference of two exponential averages of accumulation/distribution.
class ChOIndicator : public CompositeIndicator
{
public:
    ChOIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod);
};

std::shared_ptr<ChOIndicator> makeChOIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod);

} // namespace Dazorez
