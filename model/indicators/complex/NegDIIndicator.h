#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Negative directional indicator: 100 W(-DM) / ATR.
class NegDIIndicator : public CompositeIndicator
{
public:
    NegDIIndicator(QuotationDataPtr data, const IndicatorParam& period);
};

std::shared_ptr<NegDIIndicator> makeNegDIIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
