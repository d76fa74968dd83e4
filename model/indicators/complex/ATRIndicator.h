#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Average true range: Wilder's smoothing of the true range.
class ATRIndicator : public CompositeIndicator
{
public:
    ATRIndicator(QuotationDataPtr data, const IndicatorParam& period);
};

std::shared_ptr<ATRIndicator> makeATRIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
