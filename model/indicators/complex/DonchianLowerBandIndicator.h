#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// The lowest of the `period` source values before each bar, the bar itself excluded (a
// price-chart overlay).
class DonchianLowerBandIndicator : public Indicator
{
public:
    DonchianLowerBandIndicator(DataSourcePtr source, const IndicatorParam& period);
};

std::shared_ptr<DonchianLowerBandIndicator> makeDonchianLowerBandIndicator(DataSourcePtr source,
                                                                             const IndicatorParam& period);

} // namespace Dazorez
