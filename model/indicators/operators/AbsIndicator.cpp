#include "model/indicators/operators/AbsIndicator.h"

#include "model/indicators/WindowKernels.h"

#include <algorithm>
#include <cmath>

namespace Dazorez {

AbsIndicator::AbsIndicator(DataSourcePtr data)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/operators/AbsIndicator");
    _SourceData = std::move(data);
    // The source's parameters are ours too: a composite's change of them reaches the source
    // through this operator, which brings it up to date before taking the magnitudes.
    addSourceParams(_SourceData);
    calculate(false);
}

void AbsIndicator::calculate(bool recalculate)
{
    if (updateChained(recalculate))
        compute();
}

void AbsIndicator::compute()
{
    const int n = std::max(_SourceData->size(), 0);
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n < 1)
        return;
    const SeriesValues values(_SourceData);
    const float* source = values.window(0, n);
    float* result = outputValues(out, n);
    for (int i = 0; i < n; ++i)
        result[i] = std::fabs(source[i]);
}

std::shared_ptr<AbsIndicator> makeAbsIndicator(DataSourcePtr data)
{
    return std::make_shared<AbsIndicator>(std::move(data));
}

} // namespace Dazorez
