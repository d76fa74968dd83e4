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
    const int n = sourceSize - p + 1;
    const SeriesValues values(_SourceData);
    const float* source = values.window(0, sourceSize);
    float* result = outputValues(out, n);
    windowMeans(source, p, 1, result);
    for (int k = 1; k < n; ++k) {
        // The carried part stays in double precision until the sum is rounded.
        const float fresh = source[p + k - 1] * w;
        const double carried = static_cast<double>(result[k - 1]) * r;
        result[k] = static_cast<float>(fresh + carried);
    }
}

std::shared_ptr<WEmaIndicator> makeWEmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    return std::make_shared<WEmaIndicator>(std::move(data), period);
}

} // namespace Dazorez
