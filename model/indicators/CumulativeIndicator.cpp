#include "model/indicators/CumulativeIndicator.h"

#include "model/QuotationData.h"

#include <algorithm>

namespace Dazorez {

CumulativeIndicator::CumulativeIndicator(QuotationDataPtr data, float seed, Steps steps, const char* sourceFile)
    : _Seed(seed)
    , _Steps(steps)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", sourceFile);
    _QuotationData = std::move(data);
    _SourceData = _QuotationData->getCloseSeries();
    DZ_INDICATOR_ASSERT(_SourceData && "DataSource cannot be empty", sourceFile);
}

CumulativeIndicator::~CumulativeIndicator()
{
    _QuotationData.reset();
}

bool CumulativeIndicator::ensureStorage()
{
    return Indicator::ensureStorage(_SourceData->capacity());
}

void CumulativeIndicator::calculate(bool recalculate)
{
    if (ensureStorage() || recalculate)
        compute();
}

void CumulativeIndicator::compute()
{
    const int n = std::max(_SourceData->size(), 0);
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n < 1)
        return;
    const BarPrices prices(*_QuotationData, n);
    float* result = outputValues(out, n);
    result[0] = _Seed;
    _Steps(prices, n, result);
}

} // namespace Dazorez
