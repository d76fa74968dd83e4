#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Positive directional indicator: 100 W(+DM) / ATR.
class PosDIIndicator : public CompositeIndicator
{
public:
    PosDIIndicator(QuotationDataPtr data, const IndicatorParam& period);
};

std::shared_ptr<PosDIIndicator> makePosDIIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
