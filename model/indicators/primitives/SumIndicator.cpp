#include "model/indicators/primitives/SumIndicator.h"

#include "model/indicators/WindowKernels.h"

namespace Dazorez {

SumIndicator::SumIndicator(DataSourcePtr data, const IndicatorParam& period)
    : ChainedIndicator(std::move(data), period, "model/indicators/primitives/SumIndicator")
{
    calculate(false);
}

void SumIndicator::computeValues(DataSource& out, int count, float)
{
    const int n = out.size();
    const SeriesValues source(_SourceData);
    windowSums(source.window(0, n + count - 1), count, n, outputValues(out, n));
}

std::shared_ptr<SumIndicator> makeSumIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    return std::make_shared<SumIndicator>(std::move(data), period);
}

} // namespace Dazorez
