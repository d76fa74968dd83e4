#include "model/indicators/operators/MinIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

namespace Dazorez {

namespace {

DataSourcePtr lowSeriesOf(const QuotationDataPtr& data)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/operators/MinIndicator");
    return data->getLowSeries();
}

} // namespace

MinIndicator::MinIndicator(DataSourcePtr data, const IndicatorParam& period, const IndicatorParam& shift)
    : WindowExtremeIndicator(std::move(data), period, shift, &windowMin, "model/indicators/operators/MinIndicator")
{
}

MinIndicator::MinIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& shift)
    : WindowExtremeIndicator(lowSeriesOf(data), period, shift, &windowMin, "model/indicators/operators/MinIndicator")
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
