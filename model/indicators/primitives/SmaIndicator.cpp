#include "model/indicators/primitives/SmaIndicator.h"

#include "model/indicators/WindowKernels.h"

namespace Dazorez {

SmaIndicator::SmaIndicator(DataSourcePtr data, const IndicatorParam& period)
    : ChainedIndicator(std::move(data), period, "model/indicators/primitives/SmaIndicator")
{
    calculate(false);
}

void SmaIndicator::computeValues(DataSource& out, int count, float)
{
    const int n = out.size();
    const SeriesValues source(_SourceData);
    windowMeans(source.window(0, n + count - 1), count, n, outputValues(out, n));
}

std::shared_ptr<SmaIndicator> makeSmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    return std::make_shared<SmaIndicator>(std::move(data), period);
}

} // namespace Dazorez
