#include "model/indicators/primitives/CustomFunctionIndicator.h"

#include "model/QuotationData.h"

#include <algorithm>

namespace Dazorez {

void CustomFunction::values(const QuotationDataPtr& data, int first, int count, float* out) const
{
    for (int i = 0; i < count; ++i)
        out[i] = (*this)(data, first + i);
}

CustomFunctionIndicator::CustomFunctionIndicator(CustomFunctionPtr funct, QuotationDataPtr data,
                                                 const IndicatorParam& start, const IndicatorParam& count)
{
    DZ_INDICATOR_ASSERT(funct && "Custom function cannot be null", "model/indicators/primitives/CustomFunctionIndicator");
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/primitives/CustomFunctionIndicator");
    _Function = std::move(funct);
    _QuotationData = std::move(data);
    _SourceData = _QuotationData->getCloseSeries();
    DZ_INDICATOR_ASSERT(_SourceData && "DataSource cannot be empty", "model/indicators/primitives/CustomFunctionIndicator");
    addParam(start);
    addParam(count);
    calculate(false);
}

CustomFunctionIndicator::~CustomFunctionIndicator() = default;

void CustomFunctionIndicator::calculate(bool recalculate)
{
    bool compute = ensureStorage(_SourceData->capacity()) || recalculate;
    const float start = _Params.at(0).value();
    if (_LastParams[0] == start) {
        const float count = _Params.at(1).value();
        if (_LastParams[1] != count) {
            _LastParams[1] = count;
            compute = true;
        }
    } else {
        // The count is compared on a later call; the values computed now use both anyway.
        _LastParams[0] = start;
        compute = true;
    }
    if (compute)
        this->compute();
}

void CustomFunctionIndicator::compute()
{
    const int start = paramCount(0);
    // A count beyond the storage (the close series' capacity) is cut to it rather than written past it.
    const int n = std::min(std::max(paramCount(1), 0), _IndicatorData->capacity());
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n > 0)
        _Function->values(_QuotationData, start, n, outputValues(out, n));
}

std::shared_ptr<CustomFunctionIndicator> makeCustomFunctionIndicator(CustomFunctionPtr funct, QuotationDataPtr data,
                                                                     const IndicatorParam& start,
                                                                     const IndicatorParam& count)
{
    return std::make_shared<CustomFunctionIndicator>(std::move(funct), std::move(data), start, count);
}

} // namespace Dazorez
