#include "model/indicators/VolumeIndexIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"
#include "model/indicators/primitives/EmaIndicator.h"

#include <algorithm>
#include <cstring>

namespace Dazorez {

namespace {

const float Seed = 100.0f;
// Bars handled per stretch: the stretch's scratch arrays stay in the first-level cache.
const int Stretch = 1024;

// For each bar of a stretch, the relative change of the close and whether the index moves on it:
// the volume moved the given way and the close before is not 0 (volumeIndexStep's own rule).
// No branch: whether the volume fell is a coin toss on real quotations, and the loop runs over
// whole vectors of bars.
template <bool Falling>
void markMoves(const float* close, const float* volume, int count, float* change, unsigned char* moves)
{
    for (int k = 0; k < count; ++k) {
        const float before = close[k - 1];
        change[k] = (close[k] - before) / before;
        const bool volumeMoved = Falling ? volume[k] < volume[k - 1] : volume[k] > volume[k - 1];
        moves[k] = static_cast<unsigned char>(volumeMoved & (before != 0.0f));
    }
}

} // namespace

VolumeIndexIndicator::VolumeIndexIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod,
                                           const IndicatorParam& signal2Period, Volume moves, Steps steps,
                                           const char* sourceFile)
    : CumulativeIndicator(std::move(data), Seed, steps, sourceFile)
    , _Moves(moves)
{
    addParam(signalPeriod);
    addParam(signal2Period);
    calculate(false);
    buildSignals();
}

void VolumeIndexIndicator::buildSignals()
{
    // Two averages of the same index: their chains of blends run side by side.
    const auto signal = std::make_shared<EmaIndicator>(_IndicatorData, IndicatorParamPlaceholder(&_Params, 0),
                                                       EmaIndicator::Deferred());
    const auto signal2 = std::make_shared<EmaIndicator>(_IndicatorData, IndicatorParamPlaceholder(&_Params, 1),
                                                        EmaIndicator::Deferred());
    EmaIndicator::calculateTogether(*signal, *signal2);
    _SignalData = signal;
    _Signal2Data = signal2;
}

void VolumeIndexIndicator::computeIndex()
{
    const int n = std::max(_SourceData->size(), 0);
    const DataSourcePtr volumeSeries = _QuotationData->getVolumeSeries();
    if (n < 2 || !volumeSeries || volumeSeries->size() < n) {
        // Nothing to move, or no volumes to read: the rule bar by bar, which reports the latter.
        compute();
        return;
    }
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    const SeriesValues closeValues(_SourceData);
    const SeriesValues volumeValues(volumeSeries);
    const float* const close = closeValues.window(0, n);
    const float* const volume = volumeValues.window(0, n);
    float* const result = outputValues(out, n);
    result[0] = Seed;
    float index = Seed;
    float change[Stretch];
    unsigned char moves[Stretch];
    // The index before the stretch, then its value after each move of the stretch.
    float steps[Stretch + 1];
    for (int start = 1; start < n; start += Stretch) {
        const int count = std::min(Stretch, n - start);
        if (_Moves == Volume::Falling)
            markMoves<true>(close + start, volume + start, count, change, moves);
        else
            markMoves<false>(close + start, volume + start, count, change, moves);
        // The changes of the bars that move the index, side by side (each bar writes its change
        // in the next free place, which only a move takes).
        steps[0] = index;
        int moved = 0;
        for (int k = 0; k < count; ++k) {
            steps[moved + 1] = change[k];
            moved += moves[k];
        }
        // The chain of the index over those bars only, as volumeIndexStep computes each step.
        for (int j = 1; j <= moved; ++j) {
            index = index + steps[j] * (index / 100.0f);
            steps[j] = index;
        }
        // Every bar holds the index after the moves up to it, picked by their count rather than
        // by a choice, which the compiler would make a branch. The values go to the output as
        // one block.
        int done = 0;
        for (int k = 0; k < count; ++k) {
            done += moves[k];
            change[k] = steps[done];
        }
        std::memcpy(result + start, change, count * sizeof(float));
    }
}

void VolumeIndexIndicator::calculate(bool recalculate)
{
    const bool forced = ensureStorage();
    const bool signalChanged[2] = {refreshParams(0, 1), refreshParams(1, 1)};
    const bool indexComputed = forced || recalculate;
    if (indexComputed)
        computeIndex();
    // The averages read the index's storage itself: new storage needs new averages over it.
    if (forced && _SignalData) {
        buildSignals();
        return;
    }
    // The index does not depend on the parameters, but the averages read it: once it has been
    // recomputed (new storage or new quotations) both follow, not only the one whose period moved.
    const DataSourcePtr averages[2] = {_SignalData, _Signal2Data};
    for (int k = 0; k < 2; ++k) {
        Indicator* signal = asIndicator(averages[k]);
        if (!signal)
            continue;
        if (indexComputed || signalChanged[k])
            signal->calculate(true);
    }
}

float volumeIndexStep(const BarPrices& data, int i, float previous)
{
    const float before = data.close(i - 1);
    if (before == 0.0f)
        return previous;
    return previous + ((data.close(i) - before) / before) * (previous / 100.0f);
}

} // namespace Dazorez
