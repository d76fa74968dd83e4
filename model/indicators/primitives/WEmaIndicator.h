#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// Wilder's smoothed average: weight 1/period on the new value.
class WEmaIndicator : public Indicator
{
public:
    WEmaIndicator(DataSourcePtr data, const IndicatorParam& period);
    void calculate(bool recalculate) override;

private:
    void compute();
};

std::shared_ptr<WEmaIndicator> makeWEmaIndicator(DataSourcePtr data, const IndicatorParam& period);

} // namespace Dazorez
