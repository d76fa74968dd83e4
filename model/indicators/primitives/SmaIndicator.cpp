#include "model/indicators/primitives/SmaIndicator.h"

#include "model/indicators/WindowKernels.h"

namespace Dazorez {

SmaIndicator::SmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/primitives/SmaIndicator");
    _SourceData = data;
    addSourceParams(data);
    addParam(period);
    calculate(false);
}

void SmaIndicator::calculate(bool recalculate)
{
    if (updateChained(recalculate))
        compute();
}

void SmaIndicator::compute()
{
    const int p = lastParamCount();
    const int n = windowCount(_SourceData->size(), p);
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    for (int i = 0; i < n; ++i)
        out.at(i) = windowMean(_SourceData, p, i);
}

std::shared_ptr<SmaIndicator> makeSmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    return std::make_shared<SmaIndicator>(std::move(data), period);
}

} // namespace Dazorez
