#pragma once

#include "model/indicators/ChainedIndicator.h"

namespace Dazorez {

// Sum of the last `period` values of a series; value i covers source values i .. i + period - 1.
class SumIndicator : public ChainedIndicator
{
public:
    SumIndicator(DataSourcePtr data, const IndicatorParam& period);

private:
    void computeValues(DataSource& out, int count, float value) override;
};

std::shared_ptr<SumIndicator> makeSumIndicator(DataSourcePtr data, const IndicatorParam& period);

} // namespace Dazorez
