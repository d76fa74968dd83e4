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
    const DataSource& source = *_SourceData;
    out.at(0) = source.at(p - 1);
    for (int t = p; t < sourceSize; ++t) {
        const float er = efficiencyRatio(_SourceData, p, t);
        const float c = kFastConstant - er * kConstantSpan;
        const float sc = c * c;
        const float rest = 1.0f - sc;
        out.at(t - p + 1) = weightedSum(source.at(t), out.at(t - p), sc, rest);
    }
}

std::shared_ptr<AmaIndicator> makeAmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    return std::make_shared<AmaIndicator>(std::move(data), period);
}

} // namespace Dazorez
