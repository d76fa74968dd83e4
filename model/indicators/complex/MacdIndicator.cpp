#include "model/indicators/complex/MacdIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"

#include <algorithm>
#include <cmath>

namespace Dazorez {

class MacdIndicator::Part final : public DataSource
{
public:
    int offset() const override { return _Offset; }
    void setOffset(int offset) { _Offset = offset; }
    // Storage for at least capacity values, which are written afresh after it.
    void reserve(int capacity)
    {
        if (capacity <= _Capacity)
            return;
        _Values.reset(new float[capacity], std::default_delete<float[]>());
        _Capacity = capacity;
        _Size = 0;
    }

private:
    int _Offset = 0;
};

namespace {

// The weights of an exponential average of the given period, as the average takes them: from the
// parameter itself, not the truncated period.
struct Weights
{
    double alpha;
    double beta;
};

Weights weightsOf(float period)
{
    const float alpha = 2.0f / (period + 1.0f);
    return {alpha, 1.0f - alpha};
}

bool fusable(const Weights& weights)
{
    return std::isfinite(weights.alpha) && std::isfinite(weights.beta) && weights.beta != 0.0;
}

// One blend of an average as the exponential average runs it with the fused multiply-add.
__attribute__((target("fma"))) inline float blended(float previous, float fresh, const Weights& weights)
{
    return static_cast<float>(
        std::fma(static_cast<double>(previous), weights.beta, static_cast<double>(fresh) * weights.alpha));
}

// a - b as the subtraction operator computes it.
inline float difference(float a, float b)
{
    return static_cast<float>(static_cast<double>(a) - b);
}

// How many values the signal's chain runs behind the averages' chains.
const int SignalLag = 256;

// The line, the signal and the histogram over the closes. Each average is seeded with the plain
// mean of its first window and blended with one more close a bar; both reach the bar of the line's
// first value (the slower one's seed), where the line starts. The signal, seeded with the mean of
// the line's first window, is blended with the line value SignalLag values behind the averages: its
// chain then takes values already in memory and runs beside theirs, in the same loop, without
// waiting on them. Blends and differences are those of the separate averages and subtractions.
__attribute__((target("fma"))) void macdValues(const float* close, int fastCount, int slowCount, int signalCount,
                                               const Weights& fastWeights, const Weights& slowWeights,
                                               const Weights& signalWeights, int lineSize, float* line,
                                               float* signal, float* histogram)
{
    const int longest = std::max(fastCount, slowCount);
    float fast;
    float slow;
    windowMeans(close, fastCount, 1, &fast);
    windowMeans(close, slowCount, 1, &slow);
    for (int bar = fastCount; bar < longest; ++bar)
        fast = blended(fast, close[bar], fastWeights);
    for (int bar = slowCount; bar < longest; ++bar)
        slow = blended(slow, close[bar], slowWeights);
    line[0] = difference(fast, slow);
    // fresh[i]: the close that line value i adds to both averages.
    const float* const fresh = close + longest - 1;
    const int signalSize = lineSize - signalCount + 1;
    float average = 0.0f;
    // The next line value and the next signal value to compute; signal value 0 is the seed.
    int i = 1;
    int j = 0;
    const auto seed = [&] {
        windowMeans(line, signalCount, 1, &average);
        signal[0] = average;
        histogram[0] = difference(line[signalCount - 1], average);
        j = 1;
    };
    while (i < lineSize) {
        if (j == 0 && i >= signalCount)
            seed();
        const int steps = std::min(SignalLag, lineSize - i);
        // Signal value j + k takes line value signalCount - 1 + j + k, which must lie before i.
        const int ready = j == 0 ? 0 : std::min(signalSize, i - signalCount + 1) - j;
        const int both = std::max(0, std::min(steps, ready));
        for (int k = 0; k < both; ++k) {
            fast = blended(fast, fresh[i + k], fastWeights);
            slow = blended(slow, fresh[i + k], slowWeights);
            line[i + k] = difference(fast, slow);
            const float value = line[signalCount - 1 + j + k];
            average = blended(average, value, signalWeights);
            signal[j + k] = average;
            histogram[j + k] = difference(value, average);
        }
        for (int k = both; k < steps; ++k) {
            fast = blended(fast, fresh[i + k], fastWeights);
            slow = blended(slow, fresh[i + k], slowWeights);
            line[i + k] = difference(fast, slow);
        }
        i += steps;
        j += both;
    }
    if (j == 0)
        seed();
    for (; j < signalSize; ++j) {
        const float value = line[signalCount - 1 + j];
        average = blended(average, value, signalWeights);
        signal[j] = average;
        histogram[j] = difference(value, average);
    }
}

} // namespace

MacdIndicator::MacdIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod,
                             const IndicatorParam& signalPeriod)
    : _Signal(std::make_shared<Part>())
    , _Histogram(std::make_shared<Part>())
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/MacdIndicator");
    _SourceData = data->getCloseSeries();
    addParam(fastPeriod);
    addParam(slowPeriod);
    addParam(signalPeriod);
    _SignalData = _Signal;
    _HistogramData = _Histogram;
    calculate(false);
}

MacdIndicator::~MacdIndicator() = default;

void MacdIndicator::calculate(bool recalculate)
{
    bool compute = ensureStorage(_SourceData->capacity());
    if (refreshParams(0, 3))
        compute = true;
    if (!compute && !recalculate)
        return;
    _Signal->reserve(_IndicatorData->capacity());
    _Histogram->reserve(_IndicatorData->capacity());
    if (!computeInOnePass())
        computeFromParts();
}

void MacdIndicator::setSizes(int lineSize, int signalSize)
{
    _IndicatorData->setSize(lineSize);
    _Signal->setSize(signalSize);
    _Histogram->setSize(signalSize);
    // Each series ends at the last bar.
    _Signal->setOffset(offset() + lineSize - signalSize);
    _Histogram->setOffset(_Signal->offset());
}

bool MacdIndicator::computeInOnePass()
{
    const int fastCount = paramCount(0);
    const int slowCount = paramCount(1);
    const int signalCount = paramCount(2);
    const Weights fastWeights = weightsOf(_Params.at(0).value());
    const Weights slowWeights = weightsOf(_Params.at(1).value());
    const Weights signalWeights = weightsOf(_Params.at(2).value());
    const int bars = _SourceData->size();
    const int longest = std::max(fastCount, slowCount);
    if (!hasFusedMultiplyAdd() || std::min({fastCount, slowCount, signalCount}) < 1 || bars < longest
        || bars - longest + 1 < signalCount || !fusable(fastWeights) || !fusable(slowWeights)
        || !fusable(signalWeights))
        return false;
    const SeriesValues closes(_SourceData);
    const float* close = closes.window(0, bars);
    // Over finite closes the averages' blends give no not-a-number (see EmaIndicator).
    if (!allFinite(close, bars))
        return false;
    const int lineSize = bars - longest + 1;
    const int signalSize = lineSize - signalCount + 1;
    setSizes(lineSize, signalSize);
    float* signal = outputValues(*_Signal, signalSize);
    macdValues(close, fastCount, slowCount, signalCount, fastWeights, slowWeights, signalWeights, lineSize,
               outputValues(*_IndicatorData, lineSize), signal, outputValues(*_Histogram, signalSize));
    // A line out of range can still make the signal not-a-number, which the average's checked
    // blends turn into 0: the parts compute that.
    return !std::isnan(signal[signalSize - 1]);
}

void MacdIndicator::computeFromParts()
{
    const auto fast =
        std::make_shared<EmaIndicator>(_SourceData, IndicatorParam(_Params.at(0).value()), EmaIndicator::Deferred());
    const auto slow =
        std::make_shared<EmaIndicator>(_SourceData, IndicatorParam(_Params.at(1).value()), EmaIndicator::Deferred());
    EmaIndicator::calculateTogether(*fast, *slow);
    const auto line = makeSubtractionIndicator(fast, slow);
    const auto signal = makeEmaIndicator(line, IndicatorParam(_Params.at(2).value()));
    const auto histogram = makeSubtractionIndicator(line, signal);
    setSizes(line->size(), signal->size());
    const auto copy = [](const Indicator& from, DataSource& to) {
        float* values = outputValues(to, from.size());
        for (int i = 0; i < from.size(); ++i)
            values[i] = from.at(i);
    };
    copy(*line, *_IndicatorData);
    copy(*signal, *_Signal);
    copy(*histogram, *_Histogram);
    _Signal->setOffset(signal->offset());
    _Histogram->setOffset(histogram->offset());
}

IndicatorPtr makeMacdIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod,
                               const IndicatorParam& signalPeriod)
{
    return std::make_shared<MacdIndicator>(std::move(data), fastPeriod, slowPeriod, signalPeriod);
}

} // namespace Dazorez
