#include "model/indicators/primitives/AmaIndicator.h"

#include "model/indicators/WindowKernels.h"

namespace Dazorez {

namespace {
// 2/3 is the 2-bar exponential constant; subtracting 2/31 (the 30-bar one) gives the span.
const float kFastConstant = 0.6666667f;
const float kConstantSpan = 0.60215056f;
} // namespace

AmaIndicator::AmaIndicator(DataSourcePtr data, const IndicatorParam& period)
    : ChainedIndicator(std::move(data), period, "model/indicators/primitives/AmaIndicator")
{
    calculate(false);
}

void AmaIndicator::computeValues(DataSource& out, int count, float)
{
    const int p = count;
    const int sourceSize = _SourceData->size();
    const SeriesValues values(_SourceData);
    const float* source = values.window(0, sourceSize);
    float* result = outputValues(out, sourceSize - p + 1);
    result[0] = source[p - 1];
    for (int t = p; t < sourceSize; ++t) {
        const float er = efficiencyRatio(source, p, t);
        const float c = kFastConstant - er * kConstantSpan;
        const float sc = c * c;
        const float rest = 1.0f - sc;
        result[t - p + 1] = weightedSum(source[t], result[t - p], sc, rest);
    }
}

std::shared_ptr<AmaIndicator> makeAmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    return std::make_shared<AmaIndicator>(std::move(data), period);
}

} // namespace Dazorez
