#pragma once

#include "model/indicators/ChainedIndicator.h"

namespace Dazorez {

// Simple moving average; value i averages source values i .. i + period - 1.
class SmaIndicator : public ChainedIndicator
{
public:
    SmaIndicator(DataSourcePtr data, const IndicatorParam& period);

private:
    void computeValues(DataSource& out, int count, float value) override;
};

std::shared_ptr<SmaIndicator> makeSmaIndicator(DataSourcePtr data, const IndicatorParam& period);

} // namespace Dazorez
