#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// The directional indicators' formula: 100 × W(movement) / ATR over the period, where movement
// is the positive or the negative directional movement of the bars.
DataSourcePtr makeDirectionalIndex(const QuotationDataPtr& data, DataSourcePtr movement, const IndicatorParam& period);

} // namespace Dazorez
