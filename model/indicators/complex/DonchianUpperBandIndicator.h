#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// The highest of the `period` source values before each bar, the bar itself excluded (a
// price-chart overlay).
class DonchianUpperBandIndicator : public Indicator
{
public:
    DonchianUpperBandIndicator(DataSourcePtr source, const IndicatorParam& period);
};

std::shared_ptr<DonchianUpperBandIndicator> makeDonchianUpperBandIndicator(DataSourcePtr source,
                                                                             const IndicatorParam& period);

} // namespace Dazorez
