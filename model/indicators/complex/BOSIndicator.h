#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Bollinger oscillator: the distance of the close from its average in standard deviations.
class BOSIndicator : public CompositeIndicator
{
public:
    BOSIndicator(QuotationDataPtr data, const IndicatorParam& period);
};

std::shared_ptr<BOSIndicator> makeBOSIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
