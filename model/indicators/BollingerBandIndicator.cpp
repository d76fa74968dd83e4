#include "model/indicators/BollingerBandIndicator.h"

#include "model/indicators/WindowKernels.h"
#include "model/indicators/complex/BollingerLowerBandIndicator.h"
#include "model/indicators/complex/BollingerUpperBandIndicator.h"

#include <algorithm>
#include <memory>

namespace Dazorez {

namespace {

// The windows a block of the spread's pass takes: the block's values, averages and deviations stay
// in the first caches between the steps.
const int BlockWindows = 2048;
// Over a series at least LongWindows long, whose closes and bands (768 KB and more) the first two
// caches do not hold, each vector of windows asks for the closes and band lines AheadWindows
// windows further on (32 KB of each array ahead).
const int LongWindows = 65536;
const int AheadWindows = 8192;

} // namespace

class BollingerBandIndicator::Spread
{
public:
    explicit Spread(DataSourcePtr source)
        : _Source(std::move(source))
    {
    }

    const DataSourcePtr& source() const { return _Source; }

    // A spread has one band of each side at most: its own band, or the two of a pair.
    void add(BollingerBandIndicator* band) { slotOf(band->_Side) = band; }
    void remove(BollingerBandIndicator* band)
    {
        if (slotOf(band->_Side) == band)
            slotOf(band->_Side) = nullptr;
    }

    // The values of each band over this spread that follows the period, from the average and the
    // deviation of each window of count values, a block of windows at a time, each band's value
    // written as its window's deviation is found: over a series longer than the caches hold, each
    // close is read from memory once and each band's value written once, where a pass for each
    // step (the averages, the deviations, each band) reads and writes the whole series again.
    // Each window is summed on its own, so the blocks change nothing in the values.
    void compute(float period, int count)
    {
        const int n = windowCountOf(_Source->size(), count);
        float* upper = outputOf(Side::Upper, period, n);
        float* lower = outputOf(Side::Lower, period, n);
        if (n < 1)
            return;
        const SeriesValues source(_Source);
        const float* values = source.window(0, n + count - 1);
        // Written in full before they are read, so never cleared first.
        float averages[BlockWindows];
        float deviations[BlockWindows];
        for (int first = 0; first < n; first += BlockWindows) {
            const int m = std::min(BlockWindows, n - first);
            windowMeans(values + first, count, m, averages);
            // The requests go out one line of each array per vector, spread over the sums, and
            // never past the series' end. A burst of them for a whole block at a time filled the
            // processor's queues while the lines came from memory: on a machine whose last-level
            // cache other guests were using, a million bars then took 1.03-1.29 times as long a bar
            // as ten thousand, where spread out they took 0.94-1.14.
            const int ahead = n >= LongWindows ? std::min(AheadWindows, n - first - m) : 0;
            windowDeviationBands(values + first, averages, count, m, deviations, upper ? upper + first : nullptr,
                                 lower ? lower + first : nullptr, ahead);
        }
    }

private:
    static int windowCountOf(int sourceSize, int period)
    {
        return period < 1 || sourceSize < period ? 0 : sourceSize - period + 1;
    }

    BollingerBandIndicator*& slotOf(Side side) { return side == Side::Upper ? _Upper : _Lower; }

    // The output of the band of that side for n values, where there is a band of that side that
    // follows the period; else null.
    float* outputOf(Side side, float period, int n)
    {
        BollingerBandIndicator* band = slotOf(side);
        if (!band || band->_Params.at(0).value() != period)
            return nullptr;
        return band->outputFor(n);
    }

    DataSourcePtr _Source;
    // The bands over this spread, which it writes as it computes.
    BollingerBandIndicator* _Upper = nullptr;
    BollingerBandIndicator* _Lower = nullptr;
};

BollingerBandIndicator::BollingerBandIndicator(DataSourcePtr source, const IndicatorParam& period, Side side,
                                               const char* sourceFile)
    : _Side(side)
{
    DZ_INDICATOR_ASSERT(source && "DataSource cannot be empty", sourceFile);
    _Spread = std::make_shared<Spread>(std::move(source));
    _SourceData = _Spread->source();
    addParam(period);
    _Spread->add(this);
    calculate(false);
}

BollingerBandIndicator::BollingerBandIndicator(std::shared_ptr<Spread> spread, const IndicatorParam& period, Side side)
    : _Spread(std::move(spread))
    , _Side(side)
{
    _SourceData = _Spread->source();
    addParam(period);
    _Spread->add(this);
}

BollingerBandIndicator::~BollingerBandIndicator()
{
    _Spread->remove(this);
}

void BollingerBandIndicator::calculate(bool recalculate)
{
    bool compute = ensureStorage(_SourceData->capacity());
    if (refreshParams(0, 1))
        compute = true;
    if (compute || recalculate)
        this->compute();
}

float* BollingerBandIndicator::outputFor(int n)
{
    ensureStorage(_SourceData->capacity());
    refreshParams(0, 1);
    _IndicatorData->setSize(std::max(n, 0));
    return outputValues(*_IndicatorData, std::max(n, 0));
}

void BollingerBandIndicator::compute()
{
    // Writes the partner's values too while its period is the same: a change made to both bands
    // is then computed once, and the partner, already current, computes nothing.
    _Spread->compute(_Params.at(0).value(), paramCount(0));
}

BollingerBands makeBollingerBands(DataSourcePtr source, const IndicatorParam& period)
{
    DZ_INDICATOR_ASSERT(source && "DataSource cannot be empty", "model/indicators/BollingerBandIndicator");
    const auto spread = std::make_shared<BollingerBandIndicator::Spread>(std::move(source));
    BollingerBands bands;
    bands.upper = std::make_shared<BollingerUpperBandIndicator>(spread, period);
    bands.lower = std::make_shared<BollingerLowerBandIndicator>(spread, period);
    // The first computation writes both bands.
    bands.upper->calculate(false);
    bands.lower->calculate(false);
    return bands;
}

} // namespace Dazorez
