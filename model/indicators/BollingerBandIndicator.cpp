#include "model/indicators/BollingerBandIndicator.h"

#include "model/indicators/WindowKernels.h"
#include "model/indicators/primitives/SmaIndicator.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Dazorez {

namespace {

// The deviations that a band computed last on this thread, with the values and averages they
// came from. A chart builds the upper band and then the lower one over the same series and
// period: the second finds its inputs here and takes the deviations instead of summing every
// window again. Inputs are compared bit for bit, so a series changed in between is computed
// afresh, and a band built alone computes as before.
struct LastDeviations
{
    int period = 0;
    std::vector<float> values;
    std::vector<float> means;
    std::vector<float> deviations;
};

thread_local LastDeviations lastDeviations;

bool sameValues(const std::vector<float>& kept, const float* values, int count)
{
    return kept.size() == static_cast<std::size_t>(count)
        && std::memcmp(kept.data(), values, kept.size() * sizeof(float)) == 0;
}

// The population deviation of each of the n windows of period values around its mean.
void deviationsOf(const float* values, const float* means, int period, int n, float* out)
{
    LastDeviations& last = lastDeviations;
    if (last.period == period && sameValues(last.values, values, n + period - 1) && sameValues(last.means, means, n)) {
        std::memcpy(out, last.deviations.data(), n * sizeof(float));
        // The pair is complete; its memory goes back to the process.
        last = LastDeviations();
        return;
    }
    windowStdDevs(values, means, period, n, out);
    last.period = period;
    last.values.assign(values, values + n + period - 1);
    last.means.assign(means, means + n);
    last.deviations.assign(out, out + n);
}

} // namespace

BollingerBandIndicator::BollingerBandIndicator(DataSourcePtr source, const IndicatorParam& period, Band band,
                                               const char* sourceFile)
    : _Band(band)
{
    DZ_INDICATOR_ASSERT(source && "DataSource cannot be empty", sourceFile);
    _SourceData = std::move(source);
    addParam(period);
    _Average = makeSmaIndicator(_SourceData, IndicatorParamPlaceholder(&_Params, 0));
    calculate(false);
}

BollingerBandIndicator::~BollingerBandIndicator()
{
    _Average.reset();
}

void BollingerBandIndicator::calculate(bool recalculate)
{
    bool compute = ensureStorage(_SourceData->capacity());
    if (refreshParams(0, 1))
        compute = true;
    if (compute || recalculate)
        this->compute();
}

void BollingerBandIndicator::compute()
{
    const int p = paramCount(0);
    // The average follows the same period through its placeholder; bring it up to date first.
    _Average->calculate(false);
    const int n = std::min(windowCount(_SourceData->size(), p), _Average->size());
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n < 1)
        return;
    const SeriesValues source(_SourceData);
    const SeriesValues averages(*_Average);
    const float* means = averages.window(0, n);
    float* result = outputValues(out, n);
    deviationsOf(source.window(0, n + p - 1), means, p, n, result);
    _Band(means, result, n);
}

} // namespace Dazorez
