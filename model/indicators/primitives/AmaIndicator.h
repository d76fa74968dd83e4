#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// Adaptive moving average: fast while the series goes back and forth, slow while it trends.
class AmaIndicator : public Indicator
{
public:
    AmaIndicator(DataSourcePtr data, const IndicatorParam& period);
    void calculate(bool recalculate) override;

private:
    void compute();
};

std::shared_ptr<AmaIndicator> makeAmaIndicator(DataSourcePtr data, const IndicatorParam& period);

} // namespace Dazorez
