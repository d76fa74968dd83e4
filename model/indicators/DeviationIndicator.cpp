#include "model/indicators/DeviationIndicator.h"

#include "model/indicators/WindowKernels.h"

namespace Dazorez {

DeviationIndicator::DeviationIndicator(DataSourcePtr data1, DataSourcePtr data2, const IndicatorParam& period,
                                       Kernel kernel, const char* sourceFile)
    : _Kernel(kernel)
{
    DZ_INDICATOR_ASSERT(data1 && "DataSource cannot be empty", sourceFile);
    DZ_INDICATOR_ASSERT(data2 && "DataSource cannot be empty", sourceFile);
    _SourceData = std::move(data1);
    _SourceData2 = std::move(data2);
    addParam(period);
}

DeviationIndicator::~DeviationIndicator()
{
    _SourceData2.reset();
}

void DeviationIndicator::calculate(bool recalculate)
{
    bool compute = ensureStorage(_SourceData->capacity());
    if (refreshParams(0, 1))
        compute = true;
    if (compute || recalculate)
        this->compute();
}

void DeviationIndicator::compute()
{
    const int p = paramCount(0);
    const int n = windowCount(_SourceData->size(), p);
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n > 0) {
        const SeriesValues source(_SourceData);
        const SeriesValues means(_SourceData2);
        _Kernel(source.window(0, n + p - 1), means.window(0, n), p, n, outputValues(out, n));
    }
}

} // namespace Dazorez
