#include "model/indicators/primitives/StandardDeviationIndicator.h"

#include "model/indicators/WindowKernels.h"

#include <algorithm>

namespace Dazorez {

StandardDeviationIndicator::StandardDeviationIndicator(DataSourcePtr data1, DataSourcePtr data2, const IndicatorParam& period)
    : DeviationIndicator(std::move(data1), std::move(data2), period, &windowStdDevs, "model/indicators/primitives/StandardDeviationIndicator")
{
    const float param = period.value();
    DZ_INDICATOR_ASSERT(std::max( 0, (int)(_SourceData->size() - (int)param + 1) ) == _SourceData2->size() && "data2 should be sma of data1", "model/indicators/primitives/StandardDeviationIndicator");
    calculate(false);
}

StandardDeviationIndicator::~StandardDeviationIndicator() = default;

std::shared_ptr<StandardDeviationIndicator> makeStandardDeviationIndicator(DataSourcePtr data1, DataSourcePtr data2, const IndicatorParam& period)
{
    return std::make_shared<StandardDeviationIndicator>(std::move(data1), std::move(data2), period);
}

} // namespace Dazorez
