#include "model/indicators/primitives/DmaIndicator.h"

namespace Dazorez {

DmaIndicator::DmaIndicator(DataSourcePtr data, const IndicatorParam& displacement, bool cutEnd)
    : ShiftedView(std::move(data), displacement, cutEnd, "model/indicators/primitives/DmaIndicator")
{
}

std::shared_ptr<DmaIndicator> makeDmaIndicator(DataSourcePtr data, const IndicatorParam& displacement, bool cutEnd)
{
    return std::make_shared<DmaIndicator>(std::move(data), displacement, cutEnd);
}

} // namespace Dazorez
