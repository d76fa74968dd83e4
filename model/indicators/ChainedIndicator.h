#pragma once

#include "model/indicators/Indicator.h"
#include "model/indicators/WindowKernels.h"

namespace Dazorez {

// Base of the primitives that run one window of `period` values along one series: the moving
// averages and the moving sum. A source that is itself an indicator lends its parameters, which
// come first; the period is the last parameter. Value i belongs to the window that ends at
// source value i + period - 1.
class ChainedIndicator : public Indicator
{
public:
    void calculate(bool recalculate) override;

protected:
    // Takes the source and the parameters; the derived constructor computes, once its own
    // computeValues can be reached.
    ChainedIndicator(DataSourcePtr data, const IndicatorParam& period, const char* sourceFile);

    // Fills out, already sized to the number of windows (at least one). count is the period
    // truncated to whole bars, value the period parameter as given.
    virtual void computeValues(DataSource& out, int count, float value) = 0;

    // The exponential forms: value 0 is the mean of the first window of count values, each later
    // value blend(next source value, value before it).
    template <class Blend>
    void computeSeeded(DataSource& out, int count, Blend blend)
    {
        const int sourceSize = _SourceData->size();
        const int n = sourceSize - count + 1;
        const SeriesValues values(_SourceData);
        const float* source = values.window(0, sourceSize);
        float* result = outputValues(out, n);
        windowMeans(source, count, 1, result);
        for (int k = 1; k < n; ++k)
            result[k] = blend(source[count + k - 1], result[k - 1]);
    }

    // Sizes the output to the windows of the source and computes them.
    void compute();
};

} // namespace Dazorez
