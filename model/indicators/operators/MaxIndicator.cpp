#include "model/indicators/operators/MaxIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

namespace Dazorez {

namespace {
const char* const SourceFile = "model/indicators/operators/MaxIndicator";
} // namespace

MaxIndicator::MaxIndicator(DataSourcePtr data, const IndicatorParam& period, const IndicatorParam& shift)
    : WindowExtremeIndicator(std::move(data), period, shift, &windowMaxima, SourceFile)
{
}

MaxIndicator::MaxIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& shift)
    : WindowExtremeIndicator(data, &QuotationData::getHighSeries, period, shift, &windowMaxima, SourceFile)
{
}

std::shared_ptr<MaxIndicator> makeMaxIndicator(DataSourcePtr data, const IndicatorParam& period, const IndicatorParam& shift)
{
    return std::make_shared<MaxIndicator>(std::move(data), period, shift);
}

std::shared_ptr<MaxIndicator> makeMaxIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& shift)
{
    return std::make_shared<MaxIndicator>(std::move(data), period, shift);
}

} // namespace Dazorez
