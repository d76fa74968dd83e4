#include "model/indicators/operators/MultiplyIndicator.h"

namespace Dazorez {

MultiplyIndicator::MultiplyIndicator(DataSourcePtr source1, DataSourcePtr source2)
    : MultiSourceIndicator(std::move(source1), std::move(source2), DataSourcePtr(), "model/indicators/operators/MultiplyIndicator", ParamChange::RefreshSource)
{
    calculate(false);
}

MultiplyIndicator::~MultiplyIndicator() = default;

int MultiplyIndicator::offset() const
{
    return offsetOfShorter();
}

void MultiplyIndicator::compute()
{
    combine([](float a, float b, float) { return static_cast<float>(static_cast<double>(a) * b); });
}

std::shared_ptr<MultiplyIndicator> makeMultiplyIndicator(DataSourcePtr source1, DataSourcePtr source2)
{
    return std::make_shared<MultiplyIndicator>(std::move(source1), std::move(source2));
}

} // namespace Dazorez
