#include "model/indicators/operators/AbsIndicator.h"

#include <algorithm>
#include <cmath>

namespace Dazorez {

AbsIndicator::AbsIndicator(DataSourcePtr data)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/operators/AbsIndicator");
    _SourceData = std::move(data);
    calculate(false);
}

void AbsIndicator::calculate(bool recalculate)
{
    if (ensureStorage(_SourceData->capacity()) || recalculate)
        compute();
}

void AbsIndicator::compute()
{
    const int n = std::max(_SourceData->size(), 0);
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    const DataSource& source = *_SourceData;
    for (int i = 0; i < n; ++i)
        out.at(i) = std::fabs(source.at(i));
}

std::shared_ptr<AbsIndicator> makeAbsIndicator(DataSourcePtr data)
{
    return std::make_shared<AbsIndicator>(std::move(data));
}

} // namespace Dazorez
