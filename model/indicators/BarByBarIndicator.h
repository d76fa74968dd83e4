#pragma once

#include "model/indicators/BarPrices.h"
#include "model/indicators/Indicator.h"

namespace Dazorez {

// Base of the primitives computed bar by bar from the quotations. The series named by the
// class fixes the number of values and the storage; classes that need the previous bar start
// at bar 1 and so have one value fewer.
class BarByBarIndicator : public Indicator
{
public:
    ~BarByBarIndicator() override;
    int offset() const override;
    void calculate(bool recalculate) override;

protected:
    // The values of bars first to first + count - 1, into out (see overBars).
    typedef void (*BarsFunction)(const BarPrices& data, int first, int count, float* out);
    typedef DataSourcePtr (QuotationData::*SeriesGetter)() const;

    BarByBarIndicator(QuotationDataPtr data, SeriesGetter series, BarsFunction function, int firstBar,
                      const char* sourceFile);

    QuotationDataPtr _QuotationData;

private:
    void compute();

    BarsFunction _Function;
    int _FirstBar;
};

// The function of one bar over a run of bars, in one loop into which it is inlined: a call per
// bar through a pointer cost more than most of these functions themselves.
template <float (*Function)(const BarPrices& data, int bar)>
void overBars(const BarPrices& data, int first, int count, float* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = Function(data, first + i);
}

} // namespace Dazorez
