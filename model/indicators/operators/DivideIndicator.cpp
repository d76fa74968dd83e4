#include "model/indicators/operators/DivideIndicator.h"

namespace Dazorez {

DivideIndicator::DivideIndicator(DataSourcePtr source1, DataSourcePtr source2)
    : MultiSourceIndicator(std::move(source1), std::move(source2), DataSourcePtr(), "model/indicators/operators/DivideIndicator", ParamChange::RefreshSource)
{
    calculate(false);
}

DivideIndicator::~DivideIndicator() = default;

int DivideIndicator::offset() const
{
    return offsetOfShorter();
}

void DivideIndicator::compute()
{
    combine([](float a, float b, float) { return b == 0.0f ? 0.0f : static_cast<float>(static_cast<double>(a) / b); });
}

std::shared_ptr<DivideIndicator> makeDivideIndicator(DataSourcePtr source1, DataSourcePtr source2)
{
    return std::make_shared<DivideIndicator>(std::move(source1), std::move(source2));
}

} // namespace Dazorez
