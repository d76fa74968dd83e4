#include "model/indicators/operators/OffsetIndicator.h"

namespace Dazorez {

OffsetIndicator::OffsetIndicator(DataSourcePtr data, const IndicatorParam& shift, bool cutEnd)
    : ShiftedView(std::move(data), shift, cutEnd, "model/indicators/operators/OffsetIndicator")
{
}

std::shared_ptr<OffsetIndicator> makeOffsetIndicator(DataSourcePtr data, const IndicatorParam& shift, bool cutEnd)
{
    return std::make_shared<OffsetIndicator>(std::move(data), shift, cutEnd);
}

} // namespace Dazorez
