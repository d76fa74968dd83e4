#include "model/indicators/complex/RSIIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"
#include "model/indicators/primitives/EmaIndicator.h"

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

// One blend of an average as the exponential average runs it with the fused multiply-add (the
// same bits as its plain form: both products of floats are exact in double precision).
__attribute__((target("fma"))) inline float blended(float previous, float fresh, double alpha, double beta)
{
    return static_cast<float>(std::fma(static_cast<double>(previous), beta, static_cast<double>(fresh) * alpha));
}

// The n values of the index over steps + 1 closes: each average seeded with the plain mean of the
// first count gains (losses), then blended with one more a bar. Every gain and loss is taken from
// the closes as its blend needs it, and each value follows from the two blends of its bar, so the
// two chains of blends, which do not wait on each other, set the pace and the rest fits beside them.
__attribute__((target("fma"))) void strengthsOf(const float* close, int count, int n, double alpha, double beta,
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
    float value = strengthOf(up, down, 100.0f);
    out[0] = value;
    const float* const next = close + count;
    for (int k = 1; k < n; ++k) {
        const float before = next[k - 1];
        const float now = next[k];
        up = blended(up, riseOf(before, now), alpha, beta);
        down = blended(down, fallOf(before, now), alpha, beta);
        value = strengthOf(up, down, value);
        out[k] = value;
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
