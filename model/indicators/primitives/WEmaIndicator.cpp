#include "model/indicators/primitives/WEmaIndicator.h"

#include "model/indicators/WindowKernels.h"

namespace Dazorez {

WEmaIndicator::WEmaIndicator(DataSourcePtr data, const IndicatorParam& period)
    : ChainedIndicator(std::move(data), period, "model/indicators/primitives/WEmaIndicator")
{
    calculate(false);
}

void WEmaIndicator::computeValues(DataSource& out, int count, float value)
{
    const int p = count;
    const int sourceSize = _SourceData->size();
    const float r = (value - 1.0f) / value;
    const float w = 1.0f / value;
    out.at(0) = windowMean(_SourceData, p, 0);
    const DataSource& source = *_SourceData;
    for (int k = 1; p + k - 1 < sourceSize; ++k) {
        // The carried part stays in double precision until the sum is rounded.
        const float fresh = source.at(p + k - 1) * w;
        const double carried = static_cast<double>(out.at(k - 1)) * r;
        out.at(k) = static_cast<float>(fresh + carried);
    }
}

std::shared_ptr<WEmaIndicator> makeWEmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    return std::make_shared<WEmaIndicator>(std::move(data), period);
}

} // namespace Dazorez
