#include "model/indicators/complex/RSIIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"
#include "model/indicators/primitives/EmaIndicator.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace Dazorez {

namespace {

float riseOf(float before, float now)
{
    return positivePart(now - before);
}

float fallOf(float before, float now)
{
    return positivePart(before - now);
}

// The steps from the close before each bar to the bar's close, read as one array when every
// close they need is there; otherwise bar by bar, where a missing close breaks the contract.
template <class Step>
void closeSteps(const CustomFunction& function, const QuotationDataPtr& data, int first, int count, float* out, Step step)
{
    const DataSourcePtr closes = data ? data->getCloseSeries() : DataSourcePtr();
    if (!closes || first < 1 || count < 0 || closes->size() - count < first) {
        function.CustomFunction::values(data, first, count, out);
        return;
    }
    const SeriesValues values(*closes);
    const float* close = values.window(first - 1, count + 1);
    for (int i = 0; i < count; ++i)
        out[i] = step(close[i], close[i + 1]);
}

// 100 - 100 / (up / down + 1) in double precision; previous where either average is 0.
inline float strengthOf(float up, float down, float previous)
{
    if (up == 0.0f || down == 0.0f)
        return previous;
    return static_cast<float>(100.0 - 100.0 / (static_cast<double>(up) / down + 1.0));
}

// The bars a block of the kernel below takes: its arrays stay in the first-level cache.
const int BlockBars = 256;

// The n values of the index over steps + 1 closes: each average seeded with the plain mean of the
// first count gains (losses), then blended with one more a bar, each blend one fused multiply-add
// in double precision rounded to float. A block of bars at a time, in three passes: the gains and
// losses with their weighted terms, four bars at a time; the two chains of blends alone, which set
// the pace; the values from the two averages, four bars at a time. In one loop, each bar's value
// waits on two divisions while the next bars' blends go on, which only a processor that holds many
// bars in flight overlaps: on a virtual machine's processor such a loop ran at one of two speeds
// 1.4 apart, for seconds at a time, while a bare chain of blends beside it kept its speed; in
// passes it keeps its speed too. The same operations on the same numbers, only grouped otherwise,
// give the same bits: the larger of a difference and +0 is positivePart (+0 for -0 and for
// not-a-number), and each lane of a vector operation rounds as the scalar one does.
__attribute__((target("avx,fma"))) void strengthsOf(const float* close, int count, int n, double alpha, double beta,
                                                    float* out)
{
    float upSum = 0.0f;
    float downSum = 0.0f;
    for (int j = 0; j < count; ++j) {
        upSum += riseOf(close[j], close[j + 1]);
        downSum += fallOf(close[j], close[j + 1]);
    }
    float up = upSum / count;
    float down = downSum / count;
    // Without a loss (or a gain) in the first average there is no ratio yet: 100 stands.
    out[0] = strengthOf(up, down, 100.0f);
    const float* const next = close + count;
    double upTerms[BlockBars];
    double downTerms[BlockBars];
    float ups[BlockBars];
    float downs[BlockBars];
    const __m256d weight = _mm256_set1_pd(alpha);
    const __m256d hundred = _mm256_set1_pd(100.0);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m128 zero = _mm_setzero_ps();
    for (int first = 1; first < n; first += BlockBars) {
        const int m = std::min(BlockBars, n - first);
        const float* const block = next + first;
        int j = 0;
        for (; j + 4 <= m; j += 4) {
            const __m128 before = _mm_loadu_ps(block + j - 1);
            const __m128 now = _mm_loadu_ps(block + j);
            const __m128 rises = _mm_max_ps(_mm_sub_ps(now, before), zero);
            const __m128 falls = _mm_max_ps(_mm_sub_ps(before, now), zero);
            _mm256_storeu_pd(upTerms + j, _mm256_mul_pd(_mm256_cvtps_pd(rises), weight));
            _mm256_storeu_pd(downTerms + j, _mm256_mul_pd(_mm256_cvtps_pd(falls), weight));
        }
        for (; j < m; ++j) {
            upTerms[j] = static_cast<double>(riseOf(block[j - 1], block[j])) * alpha;
            downTerms[j] = static_cast<double>(fallOf(block[j - 1], block[j])) * alpha;
        }
        for (j = 0; j < m; ++j) {
            up = static_cast<float>(std::fma(static_cast<double>(up), beta, upTerms[j]));
            down = static_cast<float>(std::fma(static_cast<double>(down), beta, downTerms[j]));
            ups[j] = up;
            downs[j] = down;
        }
        // values[-1] is the value before the block's first.
        float* const values = out + first;
        j = 0;
        for (; j + 4 <= m; j += 4) {
            const __m128 u = _mm_loadu_ps(ups + j);
            const __m128 d = _mm_loadu_ps(downs + j);
            if (_mm_movemask_ps(_mm_or_ps(_mm_cmpeq_ps(u, zero), _mm_cmpeq_ps(d, zero))) == 0) {
                const __m256d ratio = _mm256_div_pd(_mm256_cvtps_pd(u), _mm256_cvtps_pd(d));
                const __m256d strengths = _mm256_sub_pd(hundred, _mm256_div_pd(hundred, _mm256_add_pd(ratio, one)));
                _mm_storeu_ps(values + j, _mm256_cvtpd_ps(strengths));
                continue;
            }
            for (int q = j; q < j + 4; ++q)
                values[q] = strengthOf(ups[q], downs[q], values[q - 1]);
        }
        for (; j < m; ++j)
            values[j] = strengthOf(ups[j], downs[j], values[j - 1]);
    }
}

} // namespace

float UpwardCustom::operator()(const QuotationDataPtr& data, int index) const
{
    return riseOf(data->close(index - 1), data->close(index));
}

void UpwardCustom::values(const QuotationDataPtr& data, int first, int count, float* out) const
{
    closeSteps(*this, data, first, count, out, [](float before, float now) { return riseOf(before, now); });
}

float DownwardCustom::operator()(const QuotationDataPtr& data, int index) const
{
    return fallOf(data->close(index - 1), data->close(index));
}

void DownwardCustom::values(const QuotationDataPtr& data, int first, int count, float* out) const
{
    closeSteps(*this, data, first, count, out, [](float before, float now) { return fallOf(before, now); });
}

float rsiStep(float up, float down, float previous)
{
    return strengthOf(up, down, previous);
}

RSIIndicator::RSIIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/RSIIndicator");
    _Quotations = std::move(data);
    _SourceData = _Quotations->getCloseSeries();
    addParam(IndicatorParam(2.0f * period.value() - 1.0f));
    _StepCount = std::max(_SourceData->size() - 1, 0);
    calculate(false);
}

RSIIndicator::~RSIIndicator() = default;

void RSIIndicator::setParam(int paramIdx, const IndicatorParam& param)
{
    if (paramIdx == 0)
        Indicator::setParam(0, IndicatorParam(2.0f * param.value() - 1.0f));
    else
        Indicator::setParam(paramIdx, param);
}

void RSIIndicator::calculate(bool recalculate)
{
    bool compute = ensureStorage(_SourceData->capacity());
    if (refreshParams(0, 1))
        compute = true;
    if (!compute && !recalculate)
        return;
    if (!computeFromCloses())
        computeFromAverages();
}

bool RSIIndicator::computeFromCloses()
{
    // The averages' conditions for their fused blends: the processor has them and the weights
    // are numbers with something left for the value before. Over gains and losses, which are
    // never below 0 nor not-a-number, such blends give no not-a-number, so the averages' check
    // for one would change nothing.
    const float period = _Params.at(0).value();
    const int count = toCount(period);
    const int n = windowCount(_StepCount, count);
    const float alpha = 2.0f / (period + 1.0f);
    const float beta = 1.0f - alpha;
    if (!hasFusedMultiplyAdd() || !std::isfinite(alpha) || !std::isfinite(beta) || beta == 0.0f
        || _SourceData->size() <= _StepCount)
        return false;
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n < 1)
        return true;
    const SeriesValues closes(_SourceData);
    strengthsOf(closes.window(0, _StepCount + 1), count, n, alpha, beta, outputValues(out, n));
    return true;
}

void RSIIndicator::computeFromAverages()
{
    if (!_UpAverage) {
        const float count = static_cast<float>(_StepCount);
        auto gains = makeCustomFunctionIndicator(std::make_shared<UpwardCustom>(), _Quotations, IndicatorParam(1.0f),
                                                 IndicatorParam(count));
        auto losses = makeCustomFunctionIndicator(std::make_shared<DownwardCustom>(), _Quotations, IndicatorParam(1.0f),
                                                  IndicatorParam(count));
        // Both averages are computed together below.
        _UpAverage =
            std::make_shared<EmaIndicator>(gains, IndicatorParamPlaceholder(&_Params, 0), EmaIndicator::Deferred());
        _DownAverage =
            std::make_shared<EmaIndicator>(losses, IndicatorParamPlaceholder(&_Params, 0), EmaIndicator::Deferred());
    }
    EmaIndicator::calculateTogether(*_DownAverage, *_UpAverage);
    compute();
}

void RSIIndicator::compute()
{
    if (!_UpAverage) {
        computeFromAverages();
        return;
    }
    const int n = std::min(std::max(_UpAverage->size(), 0), _DownAverage->size());
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n < 1)
        return;
    const SeriesValues ups(*_UpAverage);
    const SeriesValues downs(*_DownAverage);
    const float* up = ups.window(0, n);
    const float* down = downs.window(0, n);
    float* result = outputValues(out, n);
    // Without a loss (or a gain) in the first average there is no ratio yet: 100 stands.
    result[0] = strengthOf(up[0], down[0], 100.0f);
    for (int i = 1; i < n; ++i)
        result[i] = strengthOf(up[i], down[i], result[i - 1]);
}

IndicatorPtr makeRSIIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<RSIIndicator>(std::move(data), period);
}

} // namespace Dazorez
