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
    const float r = (value - 1.0f) / value;
    const float w = 1.0f / value;
    computeSeeded(out, count, [r, w](float next, float previous) {
        // The carried part stays in double precision until the sum is rounded.
        const float fresh = next * w;
        const double carried = static_cast<double>(previous) * r;
        return static_cast<float>(fresh + carried);
    });
}

std::shared_ptr<WEmaIndicator> makeWEmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    return std::make_shared<WEmaIndicator>(std::move(data), period);
}

} // namespace Dazorez
