#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// Base of the spreads of the last `period` values of data1 around a mean series data2 (meant
// to be the SMA of data1 over the same period, end-aligned with it). Neither series is
// brought up to date here: the owner of the SMA refreshes it first.
class DeviationIndicator : public Indicator
{
public:
    ~DeviationIndicator() override;
    void calculate(bool recalculate) override;
    void compute();

protected:
    typedef void (*Kernel)(const float* values, const float* means, int count, int n, float* out);

    DeviationIndicator(DataSourcePtr data1, DataSourcePtr data2, const IndicatorParam& period, Kernel kernel,
                       const char* sourceFile);

    DataSourcePtr _SourceData2;

private:
    Kernel _Kernel;
};

} // namespace Dazorez
