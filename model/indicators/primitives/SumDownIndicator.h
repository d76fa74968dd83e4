#pragma once

#include "model/indicators/StepSumIndicator.h"

namespace Dazorez {

// Sum of the close's falls (as positive numbers) over the last `period` steps; value 0 belongs to bar `period`.
class SumDownIndicator : public StepSumIndicator
{
public:
    SumDownIndicator(QuotationDataPtr data, const IndicatorParam& period);
};

std::shared_ptr<SumDownIndicator> makeSumDownIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
