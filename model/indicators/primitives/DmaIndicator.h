#pragma once

#include "model/indicators/ShiftedView.h"

namespace Dazorez {

// A series displaced by d bars (d > 0: later, d < 0: earlier), as the price chart draws its
// averages. Without cutEnd a positive displacement runs d bars past the source's last bar.
class DmaIndicator : public ShiftedView
{
public:
    DmaIndicator(DataSourcePtr data, const IndicatorParam& displacement, bool cutEnd);
};

std::shared_ptr<DmaIndicator> makeDmaIndicator(DataSourcePtr data, const IndicatorParam& displacement, bool cutEnd);

} // namespace Dazorez
