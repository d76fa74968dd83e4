#include "model/indicators/primitives/SumUpIndicator.h"

#include "model/indicators/WindowKernels.h"

namespace Dazorez {

SumUpIndicator::SumUpIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : StepSumIndicator(data, period, &windowSumsUp, "model/indicators/primitives/SumUpIndicator")
{
}

std::shared_ptr<SumUpIndicator> makeSumUpIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<SumUpIndicator>(std::move(data), period);
}

} // namespace Dazorez
