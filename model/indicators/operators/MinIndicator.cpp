#include "model/indicators/operators/MinIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

namespace Dazorez {

namespace {
const char* const SourceFile = "model/indicators/operators/MinIndicator";
} // namespace

MinIndicator::MinIndicator(DataSourcePtr data, const IndicatorParam& period, const IndicatorParam& shift)
    : WindowExtremeIndicator(std::move(data), period, shift, &windowMinima, SourceFile)
{
}

MinIndicator::MinIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& shift)
    : WindowExtremeIndicator(data, &QuotationData::getLowSeries, period, shift, &windowMinima, SourceFile)
{
}

std::shared_ptr<MinIndicator> makeMinIndicator(DataSourcePtr data, const IndicatorParam& period, const IndicatorParam& shift)
{
    return std::make_shared<MinIndicator>(std::move(data), period, shift);
}

std::shared_ptr<MinIndicator> makeMinIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& shift)
{
    return std::make_shared<MinIndicator>(std::move(data), period, shift);
}

} // namespace Dazorez
