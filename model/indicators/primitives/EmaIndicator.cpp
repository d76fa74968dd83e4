#include "model/indicators/primitives/EmaIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

#include <algorithm>
#include <cmath>

namespace Dazorez {

namespace {

const char* const SourceFile = "model/indicators/primitives/EmaIndicator";

DataSourcePtr closeSeriesOf(const QuotationDataPtr& data)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", SourceFile);
    return data->getCloseSeries();
}

// One blend after the seed with one fused multiply-add. Both products of a float by a float are
// exact in double precision, so rounding their sum once, as the fused form does, gives the bits
// of adding the two products and rounding: one step fewer in the chain of blends.
__attribute__((target("fma"))) inline float blendOnce(float previous, float fresh, double alpha, double beta)
{
    return static_cast<float>(std::fma(static_cast<double>(previous), beta, static_cast<double>(fresh) * alpha));
}

__attribute__((target("fma"))) void blendFused(const float* source, int count, int n, double alpha, double beta,
                                               float* result)
{
    for (int k = 1; k < n; ++k)
        result[k] = blendOnce(result[k - 1], source[count + k - 1], alpha, beta);
}

} // namespace

// The blends of one average after its seed, ready to run: the seed is in result[0].
struct EmaIndicator::Chain
{
    const float* source;
    int count;
    int n;
    double alpha;
    double beta;
    float* result;
};

namespace {

// Two chains in one loop; the longer one goes on alone after the shorter one ends.
__attribute__((target("fma"))) void blendFusedPair(const EmaIndicator::Chain& a, const EmaIndicator::Chain& b)
{
    const int both = std::min(a.n, b.n);
    float x = a.result[0];
    float y = b.result[0];
    const float* const sa = a.source + a.count - 1;
    const float* const sb = b.source + b.count - 1;
    for (int k = 1; k < both; ++k) {
        x = blendOnce(x, sa[k], a.alpha, a.beta);
        y = blendOnce(y, sb[k], b.alpha, b.beta);
        a.result[k] = x;
        b.result[k] = y;
    }
    const EmaIndicator::Chain& rest = a.n > b.n ? a : b;
    if (rest.n > both && both >= 1)
        blendFused(rest.source + both - 1, rest.count, rest.n - both + 1, rest.alpha, rest.beta,
                   rest.result + both - 1);
}

} // namespace

EmaIndicator::EmaIndicator(DataSourcePtr data, const IndicatorParam& period)
    : ChainedIndicator(std::move(data), period, SourceFile)
{
    calculate(false);
}

EmaIndicator::EmaIndicator(DataSourcePtr data, const IndicatorParam& period, Deferred)
    : ChainedIndicator(std::move(data), period, SourceFile)
{
}

EmaIndicator::EmaIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : ChainedIndicator(closeSeriesOf(data), period, SourceFile)
{
    calculate(false);
}

bool EmaIndicator::fusedChain(const SeriesValues& values, Chain& chain)
{
    // As compute() and computeValues() below, up to the blends.
    const int count = lastParamCount();
    const int n = windowCount(values.size(), count);
    if (n < 1 || !hasFusedMultiplyAdd())
        return false;
    const float w = _Params.at(_Params.size() - 1).value() + 1.0f;
    const float alpha = 2.0f / w;
    const float beta = 1.0f - alpha;
    if (!std::isfinite(alpha) || !std::isfinite(beta) || beta == 0.0f
        || !allFinite(values.window(0, values.size()), values.size()))
        return false;
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    float* result = outputValues(out, n);
    windowMeans(values.window(0, values.size()), count, 1, result);
    chain = Chain{values.window(0, values.size()), count, n, alpha, beta, result};
    return true;
}

void EmaIndicator::calculateTogether(EmaIndicator& first, EmaIndicator& second)
{
    const bool computeFirst = first.updateChained(false);
    const bool computeSecond = second.updateChained(false);
    if (computeFirst && computeSecond) {
        const SeriesValues firstValues(first._SourceData);
        const SeriesValues secondValues(second._SourceData);
        Chain a;
        Chain b;
        if (first.fusedChain(firstValues, a) && second.fusedChain(secondValues, b)) {
            blendFusedPair(a, b);
            return;
        }
    }
    if (computeFirst)
        first.compute();
    if (computeSecond)
        second.compute();
}

void EmaIndicator::computeValues(DataSource& out, int count, float value)
{
    // The weights come from the parameter itself, not the truncated period: 10.5 gives 2/11.5.
    const float w = value + 1.0f;
    const float alpha = 2.0f / w;
    const float beta = 1.0f - alpha;
    // Where no blend comes out as not-a-number, the check that turns one into 0 changes nothing,
    // and it stays out of the chain of blends, where it would cost a third of each step.
    const SeriesValues values(_SourceData);
    if (std::isfinite(alpha) && std::isfinite(beta) && beta != 0.0f) {
        if (hasFusedMultiplyAdd()) {
            const int n = values.size() - count + 1;
            float* result = outputValues(out, n);
            windowMeans(values.window(0, values.size()), count, 1, result);
            blendFused(values.window(0, values.size()), count, n, alpha, beta, result);
            // Each blend carries the one before it, so a not-a-number anywhere in the chain (the
            // seed included) is carried to its end: a last value that is a number shows there was
            // none, and no pass over the source is needed to know it beforehand. Otherwise the
            // checked blends below compute the series again.
            if (n < 1 || !std::isnan(result[n - 1]))
                return;
        } else if (allFinite(values.window(0, values.size()), values.size())) {
            // Over finite values such weights give no not-a-number (an overflow gives an
            // infinity, which they carry on as one).
            computeSeeded(out, count, [alpha, beta](float fresh, float previous) {
                return weightedSum(fresh, previous, alpha, beta);
            });
            return;
        }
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
