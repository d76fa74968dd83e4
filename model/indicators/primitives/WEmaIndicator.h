#pragma once

#include "model/indicators/ChainedIndicator.h"

namespace Dazorez {

// Wilder's smoothed average: weight 1/period on the new value.
class WEmaIndicator : public ChainedIndicator
{
public:
    WEmaIndicator(DataSourcePtr data, const IndicatorParam& period);

private:
    void computeValues(DataSource& out, int count, float value) override;
};

std::shared_ptr<WEmaIndicator> makeWEmaIndicator(DataSourcePtr data, const IndicatorParam& period);

} // namespace Dazorez
