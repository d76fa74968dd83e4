#pragma once

#include "model/indicators/ShiftedView.h"

namespace Dazorez {

// A series moved by `shift` bars. Composites combine it with other series only with cutEnd
// set, so that it still ends at the last bar.
class OffsetIndicator : public ShiftedView
{
public:
    OffsetIndicator(DataSourcePtr data, const IndicatorParam& shift, bool cutEnd);
};

std::shared_ptr<OffsetIndicator> makeOffsetIndicator(DataSourcePtr data, const IndicatorParam& shift, bool cutEnd);

} // namespace Dazorez
