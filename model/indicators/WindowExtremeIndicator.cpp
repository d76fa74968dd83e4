#include "model/indicators/WindowExtremeIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

namespace Dazorez {

namespace {

DataSourcePtr seriesOf(const QuotationDataPtr& data, DataSourcePtr (QuotationData::*series)() const,
                       const char* sourceFile)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", sourceFile);
    return ((*data).*series)();
}

} // namespace

WindowExtremeIndicator::WindowExtremeIndicator(DataSourcePtr data, const IndicatorParam& period,
                                               const IndicatorParam& shift, Kernel kernel, const char* sourceFile)
    : _Kernel(kernel)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", sourceFile);
    _SourceData = std::move(data);
    addParam(period);
    addParam(shift);
    calculate(false);
}

WindowExtremeIndicator::WindowExtremeIndicator(const QuotationDataPtr& data, SeriesGetter series,
                                               const IndicatorParam& period, const IndicatorParam& shift,
                                               Kernel kernel, const char* sourceFile)
    : WindowExtremeIndicator(seriesOf(data, series, sourceFile), period, shift, kernel, sourceFile)
{
}

void WindowExtremeIndicator::calculate(bool recalculate)
{
    bool compute = ensureStorage(_SourceData->capacity());
    // Only the period is watched; a new shift arrives through setParam, which recomputes.
    if (refreshParams(0, 1))
        compute = true;
    if (compute || recalculate)
        this->compute();
}

void WindowExtremeIndicator::compute()
{
    const int p = paramCount(0);
    const int s = paramCount(1);
    // A negative shift would put windows past the last value; like a period below 1 it is
    // refused with an empty output.
    const int n = (p < 1 || s < 0) ? 0 : windowCount(_SourceData->size() - s, p);
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n > 0) {
        const SeriesValues source(_SourceData);
        _Kernel(source.window(0, n + p - 1), p, n, outputValues(out, n));
    }
}

} // namespace Dazorez
