#include "model/indicators/primitives/EmaIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

#include <cmath>

namespace Dazorez {

EmaIndicator::EmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/primitives/EmaIndicator");
    _SourceData = data;
    addSourceParams(data);
    addParam(period);
    calculate(false);
}

EmaIndicator::EmaIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/primitives/EmaIndicator");
    _SourceData = data->getCloseSeries();
    DZ_INDICATOR_ASSERT(_SourceData && "DataSource cannot be empty", "model/indicators/primitives/EmaIndicator");
    addParam(period);
    calculate(false);
}

void EmaIndicator::calculate(bool recalculate)
{
    if (updateChained(recalculate))
        compute();
}

void EmaIndicator::compute()
{
    const int p = lastParamCount();
    const int sourceSize = _SourceData->size();
    const int n = windowCount(sourceSize, p);
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n == 0)
        return;
    // The weights come from the parameter itself, not the truncated period: 10.5 gives 2/11.5.
    const float v = _Params.at(_Params.size() - 1).value();
    const float w = v + 1.0f;
    const float alpha = 2.0f / w;
    const float beta = 1.0f - alpha;
    out.at(0) = windowMean(_SourceData, p, 0);
    const DataSource& source = *_SourceData;
    for (int k = 1; p + k - 1 < sourceSize; ++k) {
        const float blended = weightedSum(source.at(p + k - 1), out.at(k - 1), alpha, beta);
        out.at(k) = std::isnan(blended) ? 0.0f : blended;
    }
}

std::shared_ptr<EmaIndicator> makeEmaIndicator(DataSourcePtr data, const IndicatorParam& period)
{
    return std::make_shared<EmaIndicator>(std::move(data), period);
}

std::shared_ptr<EmaIndicator> makeEmaIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<EmaIndicator>(std::move(data), period);
}

} // namespace Dazorez
