#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Average directional index: Wilder's smoothing of DX = 100 |+DI - -DI| / (+DI + -DI).
class ADXIndicator : public CompositeIndicator
{
public:
    ADXIndicator(QuotationDataPtr data, const IndicatorParam& period);
};

std::shared_ptr<ADXIndicator> makeADXIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
