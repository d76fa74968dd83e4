#include "model/indicators/BollingerBandIndicator.h"

#include "model/indicators/WindowKernels.h"
#include "model/indicators/complex/BollingerLowerBandIndicator.h"
#include "model/indicators/complex/BollingerUpperBandIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"

#include <algorithm>

namespace Dazorez {

class BollingerBandIndicator::Spread
{
public:
    Spread(DataSourcePtr source, const IndicatorParam& period)
        : _Source(std::move(source))
    {
        _Period.add(period);
        _Average = makeSmaIndicator(_Source, IndicatorParamPlaceholder(&_Period, 0));
    }

    const DataSourcePtr& source() const { return _Source; }
    const std::shared_ptr<SmaIndicator>& average() const { return _Average; }
    int computation() const { return _Computation; }
    float period() const { return _Period.at(0).value(); }
    int size() const { return _Size; }
    const float* deviations() const { return _Deviations.get(); }

    // The average over the period (the average follows it), then the deviation of each window.
    void compute(float period, int count)
    {
        if (_Period.at(0).value() != period)
            _Period.at(0) = IndicatorParam(period);
        _Average->calculate(false);
        const int n = std::min(windowCountOf(_Source->size(), count), _Average->size());
        if (n > _Capacity) {
            _Deviations.reset(new float[n]);
            _Capacity = n;
        }
        _Size = std::max(n, 0);
        ++_Computation;
        if (n < 1)
            return;
        const SeriesValues source(_Source);
        const SeriesValues averages(*_Average);
        windowStdDevs(source.window(0, n + count - 1), averages.window(0, n), count, n, _Deviations.get());
    }

private:
    static int windowCountOf(int sourceSize, int period)
    {
        return period < 1 || sourceSize < period ? 0 : sourceSize - period + 1;
    }

    DataSourcePtr _Source;
    IndicatorParamList _Period;
    std::shared_ptr<SmaIndicator> _Average;
    // Written in full before it is read, so never cleared first.
    std::unique_ptr<float[]> _Deviations;
    int _Capacity = 0;
    int _Size = 0;
    int _Computation = 0;
};

BollingerBandIndicator::BollingerBandIndicator(DataSourcePtr source, const IndicatorParam& period, Band band,
                                               const char* sourceFile)
    : _Band(band)
{
    DZ_INDICATOR_ASSERT(source && "DataSource cannot be empty", sourceFile);
    _Spread = std::make_shared<Spread>(std::move(source), period);
    _SourceData = _Spread->source();
    addParam(period);
    _Average = _Spread->average();
    calculate(false);
}

BollingerBandIndicator::BollingerBandIndicator(std::shared_ptr<Spread> spread, const IndicatorParam& period, Band band)
    : _Spread(std::move(spread))
    , _Band(band)
{
    _SourceData = _Spread->source();
    addParam(period);
    _Average = _Spread->average();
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
    Spread& spread = *_Spread;
    const float period = _Params.at(0).value();
    // What the partner computed since this band last read the spread serves this band too when
    // it is for the same period; a band asked again computes afresh, as one made alone does.
    if (spread.computation() == _SpreadRead || spread.period() != period)
        spread.compute(period, paramCount(0));
    _SpreadRead = spread.computation();
    const int n = spread.size();
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n < 1)
        return;
    const SeriesValues averages(*spread.average());
    _Band(averages.window(0, n), spread.deviations(), outputValues(out, n), n);
}

BollingerBands makeBollingerBands(DataSourcePtr source, const IndicatorParam& period)
{
    DZ_INDICATOR_ASSERT(source && "DataSource cannot be empty", "model/indicators/BollingerBandIndicator");
    const auto spread = std::make_shared<BollingerBandIndicator::Spread>(std::move(source), period);
    BollingerBands bands;
    bands.upper = std::make_shared<BollingerUpperBandIndicator>(spread, period);
    bands.lower = std::make_shared<BollingerLowerBandIndicator>(spread, period);
    return bands;
}

} // namespace Dazorez
