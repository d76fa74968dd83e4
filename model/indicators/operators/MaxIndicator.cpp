#include "model/indicators/operators/MaxIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

namespace Dazorez {

namespace {

DataSourcePtr highSeriesOf(const QuotationDataPtr& data)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/operators/MaxIndicator");
    return data->getHighSeries();
}

} // namespace

MaxIndicator::MaxIndicator(DataSourcePtr data, const IndicatorParam& period, const IndicatorParam& shift)
    : WindowExtremeIndicator(std::move(data), period, shift, &windowMax, "model/indicators/operators/MaxIndicator")
{
}

MaxIndicator::MaxIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& shift)
    : WindowExtremeIndicator(highSeriesOf(data), period, shift, &windowMax, "model/indicators/operators/MaxIndicator")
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
