#pragma once

#include "model/indicators/Indicator.h"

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

private:
    void compute();
};

} // namespace Dazorez
