#pragma once

#include "model/indicators/ElderPowerIndicator.h"

namespace Dazorez {

// Bull power: the high minus the exponential average of the close, as a histogram.
class BullPowerIndicator : public ElderPowerIndicator
{
public:
    BullPowerIndicator(QuotationDataPtr data, const IndicatorParam& period);
};

std::shared_ptr<BullPowerIndicator> makeBullPowerIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
