#include "model/indicators/complex/RSIIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"
#include "model/indicators/primitives/EmaIndicator.h"

#include <algorithm>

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
    if (up == 0.0f || down == 0.0f)
        return previous;
    return static_cast<float>(100.0 - 100.0 / (static_cast<double>(up) / down + 1.0));
}

RSIIndicator::RSIIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/RSIIndicator");
    _SourceData = data->getCloseSeries();
    addParam(IndicatorParam(2.0f * period.value() - 1.0f));
    // The gains and losses from bar 1 on; their count is fixed by the bars loaded now.
    const float count = static_cast<float>(std::max(_SourceData->size() - 1, 0));
    auto gains = makeCustomFunctionIndicator(std::make_shared<UpwardCustom>(), data, IndicatorParam(1.0f), IndicatorParam(count));
    auto losses = makeCustomFunctionIndicator(std::make_shared<DownwardCustom>(), data, IndicatorParam(1.0f), IndicatorParam(count));
    // Both averages are computed together by calculate().
    _UpAverage = std::make_shared<EmaIndicator>(gains, IndicatorParamPlaceholder(&_Params, 0), EmaIndicator::Deferred());
    _DownAverage =
        std::make_shared<EmaIndicator>(losses, IndicatorParamPlaceholder(&_Params, 0), EmaIndicator::Deferred());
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
    EmaIndicator::calculateTogether(*_DownAverage, *_UpAverage);
    this->compute();
}

void RSIIndicator::compute()
{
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
    result[0] = up[0] == 0.0f || down[0] == 0.0f ? 100.0f : rsiStep(up[0], down[0], 100.0f);
    for (int i = 1; i < n; ++i)
        result[i] = rsiStep(up[i], down[i], result[i - 1]);
}

IndicatorPtr makeRSIIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<RSIIndicator>(std::move(data), period);
}

} // namespace Dazorez
