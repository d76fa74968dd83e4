#include "model/indicators/primitives/WEmaIndicator.h"

#include "model/indicators/WindowKernels.h"

#include <cmath>

namespace Dazorez {

WEmaIndicator::WEmaIndicator(DataSourcePtr data, const IndicatorParam& period)
    : ChainedIndicator(std::move(data), period, "model/indicators/primitives/WEmaIndicator")
{
    calculate(false);
}

namespace {

// The blends after the seed, each with one fused multiply-add: the carried product of two floats
// is exact in double precision, so rounding its sum with the fresh part once, as the fused form
// does, gives the bits of adding the rounded product. Over finite values only, where no
// not-a-number of the source can meet one of the chain.
__attribute__((target("fma"))) void blendFused(const float* source, int count, int n, float r, float w, float* result)
{
    for (int k = 1; k < n; ++k) {
        const float fresh = source[count + k - 1] * w;
        result[k] = static_cast<float>(std::fma(static_cast<double>(result[k - 1]), static_cast<double>(r),
                                                static_cast<double>(fresh)));
    }
}

} // namespace

void WEmaIndicator::computeValues(DataSource& out, int count, float value)
{
    const float r = (value - 1.0f) / value;
    const float w = 1.0f / value;
    const SeriesValues values(_SourceData);
    if (hasFusedMultiplyAdd() && std::isfinite(r) && std::isfinite(w)
        && allFinite(values.window(0, values.size()), values.size())) {
        const int n = values.size() - count + 1;
        float* result = outputValues(out, n);
        windowMeans(values.window(0, values.size()), count, 1, result);
        blendFused(values.window(0, values.size()), count, n, r, w, result);
        return;
    }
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
