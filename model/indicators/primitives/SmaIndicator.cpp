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
    for (int i = 0; i < n; ++i)
        out.at(i) = windowMean(_SourceData, count, i);
}

std::shared_ptr<SmaIndicator> makeSmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    return std::make_shared<SmaIndicator>(std::move(data), period);
}

} // namespace Dazorez
