#pragma once

#include "model/indicators/ElderPowerIndicator.h"

namespace Dazorez {

// Bear power: the low minus the exponential average of the close, as a histogram.
class BearPowerIndicator : public ElderPowerIndicator
{
public:
    BearPowerIndicator(QuotationDataPtr data, const IndicatorParam& period);
};

std::shared_ptr<BearPowerIndicator> makeBearPowerIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
