#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// Simple moving average; value i averages source values i .. i + period - 1.
class SmaIndicator : public Indicator
{
public:
    SmaIndicator(DataSourcePtr data, const IndicatorParam& period);
    void calculate(bool recalculate) override;

private:
    void compute();
};

std::shared_ptr<SmaIndicator> makeSmaIndicator(DataSourcePtr data, const IndicatorParam& period);

} // namespace Dazorez
