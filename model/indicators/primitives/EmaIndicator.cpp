#include "model/indicators/primitives/EmaIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

#include <cmath>

namespace Dazorez {

namespace {

const char* const SourceFile = "model/indicators/primitives/EmaIndicator";

DataSourcePtr closeSeriesOf(const QuotationDataPtr& data)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", SourceFile);
    return data->getCloseSeries();
}

// The blends after the seed, each with one fused multiply-add. Both products of a float by a
// float are exact in double precision, so rounding their sum once, as the fused form does, gives
// the bits of adding the two products and rounding: one step fewer in the chain of blends.
__attribute__((target("fma"))) void blendFused(const float* source, int count, int n, double alpha, double beta,
                                               float* result)
{
    for (int k = 1; k < n; ++k)
        result[k] = static_cast<float>(
            std::fma(static_cast<double>(result[k - 1]), beta, static_cast<double>(source[count + k - 1]) * alpha));
}

} // namespace

EmaIndicator::EmaIndicator(DataSourcePtr data, const IndicatorParam& period)
    : ChainedIndicator(std::move(data), period, SourceFile)
{
    calculate(false);
}

EmaIndicator::EmaIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : ChainedIndicator(closeSeriesOf(data), period, SourceFile)
{
    calculate(false);
}

void EmaIndicator::computeValues(DataSource& out, int count, float value)
{
    // The weights come from the parameter itself, not the truncated period: 10.5 gives 2/11.5.
    const float w = value + 1.0f;
    const float alpha = 2.0f / w;
    const float beta = 1.0f - alpha;
    // Over finite values, finite weights and a carried weight other than 0, no blend can come out
    // as not-a-number (an overflow gives an infinity, which such weights carry on as one): the
    // check can then stay out of the chain of blends, where it would cost a third of each step.
    const SeriesValues values(_SourceData);
    if (std::isfinite(alpha) && std::isfinite(beta) && beta != 0.0f
        && allFinite(values.window(0, values.size()), values.size())) {
        if (hasFusedMultiplyAdd()) {
            const int n = values.size() - count + 1;
            float* result = outputValues(out, n);
            windowMeans(values.window(0, values.size()), count, 1, result);
            blendFused(values.window(0, values.size()), count, n, alpha, beta, result);
            return;
        }
        computeSeeded(out, count, [alpha, beta](float fresh, float previous) {
            return weightedSum(fresh, previous, alpha, beta);
        });
        return;
    }
    computeSeeded(out, count, [alpha, beta](float fresh, float previous) {
        const float blended = weightedSum(fresh, previous, alpha, beta);
        return std::isnan(blended) ? 0.0f : blended;
    });
}

std::shared_ptr<EmaIndicator> makeEmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    return std::make_shared<EmaIndicator>(std::move(data), period);
}

std::shared_ptr<EmaIndicator> makeEmaIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<EmaIndicator>(std::move(data), period);
}

} // namespace Dazorez
