#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Volatility: the true range divided by its exponential average.
class VLTIndicator : public CompositeIndicator
{
public:
    VLTIndicator(QuotationDataPtr data, const IndicatorParam& period);
};

std::shared_ptr<VLTIndicator> makeVLTIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
