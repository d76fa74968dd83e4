#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// Sum of the last `period` values of a series; value i covers source values i .. i + period - 1.
class SumIndicator : public Indicator
{
public:
    SumIndicator(DataSourcePtr data, const IndicatorParam& period);
    void calculate(bool recalculate) override;
    void compute();
};

std::shared_ptr<SumIndicator> makeSumIndicator(DataSourcePtr data, const IndicatorParam& period);

} // namespace Dazorez
