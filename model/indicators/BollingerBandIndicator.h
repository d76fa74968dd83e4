#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

class BollingerUpperBandIndicator;
class BollingerLowerBandIndicator;

// Base of the two Bollinger bands: the simple average of the source plus or minus two
// population standard deviations of the same window. The bands differ only in that sign.
class BollingerBandIndicator : public Indicator
{
public:
    ~BollingerBandIndicator() override;
    void calculate(bool recalculate) override;
    void compute();

    // The average and the deviation of each window, from which it writes the values of every band
    // over it that follows the period it computes for: a band made alone has its own, the two
    // bands of a pair (makeBollingerBands) share one.
    class Spread;

protected:
    // Above the average (plus two deviations) or below it (minus two, not below 0.005).
    enum class Side
    {
        Upper,
        Lower
    };

    BollingerBandIndicator(DataSourcePtr source, const IndicatorParam& period, Side side, const char* sourceFile);
    // A band of a pair, left uncomputed until its first calculate(), so that the first computation
    // finds both bands there (see makeBollingerBands).
    BollingerBandIndicator(std::shared_ptr<Spread> spread, const IndicatorParam& period, Side side);

private:
    // The output for the spread to write n values into: storage on the source's capacity and the
    // size n; the period's entry counts as current.
    float* outputFor(int n);

    std::shared_ptr<Spread> _Spread;
    Side _Side;
};

// Both bands over one series and period, as the price chart shows them: one average and one
// deviation of each window, computed once for the two in the pass that writes both bands. Each
// band still follows its own period; while the two periods are equal, a change made to both is
// computed once.
struct BollingerBands
{
    std::shared_ptr<BollingerUpperBandIndicator> upper;
    std::shared_ptr<BollingerLowerBandIndicator> lower;
};

BollingerBands makeBollingerBands(DataSourcePtr source, const IndicatorParam& period);

} // namespace Dazorez
