#include "model/indicators/primitives/SumIndicator.h"

#include "model/indicators/WindowKernels.h"

namespace Dazorez {

SumIndicator::SumIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/primitives/SumIndicator");
    _SourceData = data;
    addSourceParams(data);
    addParam(period);
    calculate(false);
}

void SumIndicator::calculate(bool recalculate)
{
    if (updateChained(recalculate))
        compute();
}

void SumIndicator::compute()
{
    const int p = lastParamCount();
    const int n = windowCount(_SourceData->size(), p);
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    for (int i = 0; i < n; ++i)
        out.at(i) = windowSum(_SourceData, p, i);
}

std::shared_ptr<SumIndicator> makeSumIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    return std::make_shared<SumIndicator>(std::move(data), period);
}

} // namespace Dazorez
