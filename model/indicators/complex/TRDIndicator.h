#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Trend: the close divided by its simple average.
class TRDIndicator : public CompositeIndicator
{
public:
    TRDIndicator(QuotationDataPtr data, const IndicatorParam& period);
};

std::shared_ptr<TRDIndicator> makeTRDIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
