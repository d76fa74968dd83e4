#include "model/indicators/ChainedIndicator.h"

namespace Dazorez {

ChainedIndicator::ChainedIndicator(DataSourcePtr data, const IndicatorParam& period, const char* sourceFile)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", sourceFile);
    _SourceData = std::move(data);
    addSourceParams(_SourceData);
    addParam(period);
}

void ChainedIndicator::calculate(bool recalculate)
{
    if (updateChained(recalculate))
        compute();
}

void ChainedIndicator::compute()
{
    const int p = lastParamCount();
    const int n = windowCount(_SourceData->size(), p);
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n > 0)
        computeValues(out, p, _Params.at(_Params.size() - 1).value());
}

} // namespace Dazorez
