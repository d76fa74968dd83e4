#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Williams %R on a 0..100 scale (100 at the highest high).
class WilliamsPercentRangeIndicator : public CompositeIndicator
{
public:
    WilliamsPercentRangeIndicator(QuotationDataPtr data, const IndicatorParam& period);
};

IndicatorPtr makeWilliamsPercentRangeIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
