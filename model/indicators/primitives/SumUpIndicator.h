#pragma once

#include "model/indicators/StepSumIndicator.h"

namespace Dazorez {

// Sum of the close's rises over the last `period` steps; value 0 belongs to bar `period`.
class SumUpIndicator : public StepSumIndicator
{
public:
    SumUpIndicator(QuotationDataPtr data, const IndicatorParam& period);
};

std::shared_ptr<SumUpIndicator> makeSumUpIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
