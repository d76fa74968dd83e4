#include "model/indicators/BarByBarIndicator.h"

#include "model/QuotationData.h"

#include <algorithm>

namespace Dazorez {

BarByBarIndicator::BarByBarIndicator(QuotationDataPtr data, SeriesGetter series, BarsFunction function, int firstBar,
                                     const char* sourceFile)
    : _Function(function)
    , _FirstBar(firstBar)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", sourceFile);
    _QuotationData = std::move(data);
    _SourceData = ((*_QuotationData).*series)();
    DZ_INDICATOR_ASSERT(_SourceData && "DataSource cannot be empty", sourceFile);
    calculate(false);
}

BarByBarIndicator::~BarByBarIndicator() = default;

int BarByBarIndicator::offset() const
{
    // Those starting at the second bar are at bar 1 whatever their size; the others follow
    // the general rule, which gives 0 over a quotation series.
    return _FirstBar == 1 ? 1 : Indicator::offset();
}

void BarByBarIndicator::calculate(bool recalculate)
{
    if (ensureStorage(_SourceData->capacity()) || recalculate)
        compute();
}

void BarByBarIndicator::compute()
{
    const int n = std::max(_SourceData->size() - _FirstBar, 0);
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n < 1)
        return;
    const BarPrices prices(*_QuotationData, n + _FirstBar);
    _Function(prices, _FirstBar, n, outputValues(out, n));
}

} // namespace Dazorez
