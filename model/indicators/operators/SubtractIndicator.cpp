#include "model/indicators/operators/SubtractIndicator.h"

namespace Dazorez {

SubtractionIndicator::SubtractionIndicator(DataSourcePtr source1, DataSourcePtr source2)
    : MultiSourceIndicator(std::move(source1), std::move(source2), DataSourcePtr(), "model/indicators/operators/SubtractIndicator", ParamChange::RefreshSource)
{
    calculate(false);
}

SubtractionIndicator::~SubtractionIndicator() = default;

int SubtractionIndicator::offset() const
{
    return offsetOfShorter();
}

void SubtractionIndicator::compute()
{
    combine([](float a, float b, float) { return static_cast<float>(static_cast<double>(a) - b); });
}

std::shared_ptr<SubtractionIndicator> makeSubtractionIndicator(DataSourcePtr source1, DataSourcePtr source2)
{
    return std::make_shared<SubtractionIndicator>(std::move(source1), std::move(source2));
}

} // namespace Dazorez
