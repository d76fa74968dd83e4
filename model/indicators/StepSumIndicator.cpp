#include "model/indicators/StepSumIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

namespace Dazorez {

StepSumIndicator::StepSumIndicator(const QuotationDataPtr& data, const IndicatorParam& period, Kernel kernel,
                                   const char* sourceFile)
    : _Kernel(kernel)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", sourceFile);
    _SourceData = data->getCloseSeries();
    DZ_INDICATOR_ASSERT(_SourceData && "DataSource cannot be empty", sourceFile);
    addParam(period);
    calculate(false);
}

void StepSumIndicator::calculate(bool recalculate)
{
    if (updateChained(recalculate))
        compute();
}

void StepSumIndicator::compute()
{
    const int p = paramCount(0);
    // p steps need p + 1 closes.
    const int n = windowCount(_SourceData->size() - 1, p);
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n > 0) {
        const SeriesValues closes(_SourceData);
        _Kernel(closes.window(0, n + p), p, n, outputValues(out, n));
    }
}

} // namespace Dazorez
