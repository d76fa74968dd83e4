#include "model/indicators/operators/AddIndicator.h"

namespace Dazorez {

AddIndicator::AddIndicator(DataSourcePtr source1, DataSourcePtr source2, DataSourcePtr source3)
    : MultiSourceIndicator(std::move(source1), std::move(source2), std::move(source3), "model/indicators/operators/AddIndicator", ParamChange::RefreshSource)
{
    calculate(false);
}

AddIndicator::~AddIndicator() = default;

int AddIndicator::offset() const
{
    return largestOffset();
}

void AddIndicator::compute()
{
    combine([this](float a, float b, float c) {
        const float r = static_cast<float>(static_cast<double>(a) + b);
        return _Source3 ? static_cast<float>(static_cast<double>(r) + c) : r;
    });
}

std::shared_ptr<AddIndicator> makeAddIndicator(DataSourcePtr source1, DataSourcePtr source2, DataSourcePtr source3)
{
    return std::make_shared<AddIndicator>(std::move(source1), std::move(source2), std::move(source3));
}

} // namespace Dazorez
