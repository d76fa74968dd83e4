#include "model/indicators/primitives/AverageIndicator.h"

namespace Dazorez {

AverageIndicator::AverageIndicator(DataSourcePtr source1, DataSourcePtr source2)
    : MultiSourceIndicator(std::move(source1), std::move(source2), DataSourcePtr(), "model/indicators/primitives/AverageIndicator", ParamChange::ForwardToSource)
{
    calculate(false);
}

AverageIndicator::~AverageIndicator() = default;

int AverageIndicator::offset() const
{
    return largestOffset();
}

void AverageIndicator::compute()
{
    combine([](float a, float b, float) { return static_cast<float>((static_cast<double>(b) + a) * 0.5); });
}

std::shared_ptr<AverageIndicator> makeAverageIndicator(DataSourcePtr source1, DataSourcePtr source2)
{
    return std::make_shared<AverageIndicator>(std::move(source1), std::move(source2));
}

} // namespace Dazorez
