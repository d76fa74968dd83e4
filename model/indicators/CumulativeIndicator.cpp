#include "model/indicators/CumulativeIndicator.h"

#include "model/QuotationData.h"

#include <algorithm>

namespace Dazorez {

CumulativeIndicator::CumulativeIndicator(QuotationDataPtr data, float seed, Step step, const char* sourceFile)
    : _Seed(seed)
    , _Step(step)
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
    for (int i = 1; i < n; ++i)
        result[i] = _Step(prices, i, result[i - 1]);
}

} // namespace Dazorez
