#include "model/indicators/primitives/WEmaIndicator.h"

#include "model/indicators/WindowKernels.h"

namespace Dazorez {

WEmaIndicator::WEmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/primitives/WEmaIndicator");
    _SourceData = data;
    addSourceParams(data);
    addParam(period);
    calculate(false);
}

void WEmaIndicator::calculate(bool recalculate)
{
    if (updateChained(recalculate))
        compute();
}

void WEmaIndicator::compute()
{
    const int p = lastParamCount();
    const int sourceSize = _SourceData->size();
    const int n = windowCount(sourceSize, p);
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n == 0)
        return;
    const float v = _Params.at(_Params.size() - 1).value();
    const float r = (v - 1.0f) / v;
    const float w = 1.0f / v;
    out.at(0) = windowMean(_SourceData, p, 0);
    const DataSource& source = *_SourceData;
    for (int k = 1; p + k - 1 < sourceSize; ++k) {
        // The carried part stays in double precision until the sum is rounded.
        const float fresh = source.at(p + k - 1) * w;
        const double carried = static_cast<double>(out.at(k - 1)) * r;
        out.at(k) = static_cast<float>(fresh + carried);
    }
}

std::shared_ptr<WEmaIndicator> makeWEmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    return std::make_shared<WEmaIndicator>(std::move(data), period);
}

} // namespace Dazorez
