#include "model/indicators/BollingerBandIndicator.h"

#include "model/indicators/WindowKernels.h"
#include "model/indicators/complex/BollingerLowerBandIndicator.h"
#include "model/indicators/complex/BollingerUpperBandIndicator.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Dazorez {

namespace {

// The windows a block of the spread's pass takes: the block's values, averages, deviations and
// band values stay in the first caches between the steps.
const int BlockWindows = 2048;

} // namespace

class BollingerBandIndicator::Spread
{
public:
    explicit Spread(DataSourcePtr source)
        : _Source(std::move(source))
    {
    }

    const DataSourcePtr& source() const { return _Source; }

    void add(BollingerBandIndicator* band) { _Bands.push_back(band); }
    void remove(BollingerBandIndicator* band)
    {
        _Bands.erase(std::remove(_Bands.begin(), _Bands.end(), band), _Bands.end());
    }

    // The values of every band over this spread that follows the period, from the average and the
    // deviation of each window of count values, a block of windows at a time: over a series longer
    // than the caches hold, each close is read from memory once and each band's value written
    // once, where a pass for each step (the averages, the deviations, each band) reads and writes
    // the whole series again. Each window is summed on its own, so the blocks change nothing in the
    // values.
    void compute(float period, int count)
    {
        const int n = windowCountOf(_Source->size(), count);
        struct Output
        {
            Band band;
            float* values;
        };
        std::vector<Output> outputs;
        for (BollingerBandIndicator* band : _Bands)
            if (band->_Params.at(0).value() == period)
                outputs.push_back({band->_Band, band->outputFor(n)});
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
            windowStdDevs(values + first, averages, count, m, deviations);
            for (const Output& output : outputs)
                output.band(averages, deviations, output.values + first, m);
        }
    }

private:
    static int windowCountOf(int sourceSize, int period)
    {
        return period < 1 || sourceSize < period ? 0 : sourceSize - period + 1;
    }

    DataSourcePtr _Source;
    // The bands over this spread, which it writes as it computes.
    std::vector<BollingerBandIndicator*> _Bands;
};

BollingerBandIndicator::BollingerBandIndicator(DataSourcePtr source, const IndicatorParam& period, Band band,
                                               const char* sourceFile)
    : _Band(band)
{
    DZ_INDICATOR_ASSERT(source && "DataSource cannot be empty", sourceFile);
    _Spread = std::make_shared<Spread>(std::move(source));
    _SourceData = _Spread->source();
    addParam(period);
    _Spread->add(this);
    calculate(false);
}

BollingerBandIndicator::BollingerBandIndicator(std::shared_ptr<Spread> spread, const IndicatorParam& period, Band band)
    : _Spread(std::move(spread))
    , _Band(band)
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
