#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Ease of movement: the move of the bar's midpoint per volume box; the parameter sets only the signal.
class EMVIndicator : public CompositeIndicator
{
public:
    EMVIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod);
};

std::shared_ptr<EMVIndicator> makeEMVIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod);

} // namespace Dazorez
