#include "model/indicators/primitives/MeanDeviationIndicator.h"

#include "model/indicators/WindowKernels.h"

#include <algorithm>

namespace Dazorez {

MeanDeviationIndicator::MeanDeviationIndicator(DataSourcePtr data1, DataSourcePtr data2, const IndicatorParam& period)
    : DeviationIndicator(std::move(data1), std::move(data2), period, &windowMeanDeviations, "model/indicators/primitives/MeanDeviationIndicator")
{
    const float param = period.value();
    DZ_INDICATOR_ASSERT(std::max((int)_SourceData->size() - (int)param + 1, 0 ) == _SourceData2->size() && "data2 should be sma of data1", "model/indicators/primitives/MeanDeviationIndicator");
    calculate(false);
}

MeanDeviationIndicator::~MeanDeviationIndicator() = default;

std::shared_ptr<MeanDeviationIndicator> makeMeanDeviationIndicator(DataSourcePtr data1, DataSourcePtr data2, const IndicatorParam& period)
{
    return std::make_shared<MeanDeviationIndicator>(std::move(data1), std::move(data2), period);
}

} // namespace Dazorez
