#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// MACD: fast minus slow exponential average of the close, its signal (an exponential average of
// the difference) and the histogram of the difference over the signal. Parameters: the fast, the
// slow and the signal period. The three series are those of the averages and differences built as
// separate indicators, value for value (the two averages side by side, their difference aligned at
// the last bar, the signal over it, the histogram aligned at the last bar).
class MacdIndicator : public Indicator
{
public:
    MacdIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod,
                  const IndicatorParam& signalPeriod);
    ~MacdIndicator() override;

    void calculate(bool recalculate) override;

    // The signal and the histogram: series that keep their own bar offset.
    class Part;

private:
    // The three chains of blends in one pass over the closes, where the processor and the
    // parameters allow the averages' fused blends and no blend comes out as not-a-number; false
    // otherwise, with the values left to computeFromParts.
    bool computeInOnePass();
    // The averages and differences as separate indicators, their values copied.
    void computeFromParts();
    // The values of the three series are set: their sizes and offsets.
    void setSizes(int lineSize, int signalSize);

    std::shared_ptr<Part> _Signal;
    std::shared_ptr<Part> _Histogram;
};

IndicatorPtr makeMacdIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod, const IndicatorParam& signalPeriod);

} // namespace Dazorez
