#include "model/indicators/primitives/SumDownIndicator.h"

#include "model/indicators/WindowKernels.h"

namespace Dazorez {

SumDownIndicator::SumDownIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : StepSumIndicator(data, period, &windowSumsDown, "model/indicators/primitives/SumDownIndicator")
{
}

std::shared_ptr<SumDownIndicator> makeSumDownIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<SumDownIndicator>(std::move(data), period);
}

} // namespace Dazorez
