#include "model/indicators/primitives/ConstIndicator.h"

#include "model/QuotationData.h"

namespace Dazorez {

ConstIndicator::ConstIndicator(DataSourcePtr data, const IndicatorParam& value)
    : _Value(0.0f)
{
    init(std::move(data), value);
}

ConstIndicator::ConstIndicator(QuotationDataPtr data, const IndicatorParam& value)
    : _Value(0.0f)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/primitives/ConstIndicator");
    init(data->getCloseSeries(), value);
}

void ConstIndicator::init(DataSourcePtr reference, const IndicatorParam& value)
{
    // Every later read asks the reference for its size, so a missing one is caught here.
    DZ_INDICATOR_ASSERT(reference && "DataSource cannot be empty", "model/indicators/primitives/ConstIndicator");
    _SourceData = reference;
    _IndicatorData = reference;
    addParam(value);
    _Value = value.value();
}

const float& ConstIndicator::at(int arg) const
{
    DZ_INDICATOR_ASSERT(arg >= 0 && arg < _SourceData->size() && "Argument out of range", "model/indicators/primitives/ConstIndicator");
    return _Value;
}

float& ConstIndicator::at(int arg)
{
    DZ_INDICATOR_ASSERT(arg >= 0 && arg < _SourceData->size() && "Argument out of range", "model/indicators/primitives/ConstIndicator");
    return _Value;
}

const float* ConstIndicator::storedValues(int, int) const
{
    return nullptr;
}

void ConstIndicator::calculate(bool)
{
    const float value = _Params.at(0).value();
    if (_Value != value)
        _Value = value;
}

std::shared_ptr<ConstIndicator> makeConstIndicator(DataSourcePtr data, const IndicatorParam& value)
{
    return std::make_shared<ConstIndicator>(std::move(data), value);
}

std::shared_ptr<ConstIndicator> makeConstIndicator(QuotationDataPtr data, const IndicatorParam& value)
{
    return std::make_shared<ConstIndicator>(std::move(data), value);
}

} // namespace Dazorez
