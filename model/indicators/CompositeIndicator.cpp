#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

CompositeIndicator::CompositeIndicator(std::initializer_list<IndicatorParam> params)
{
    for (const IndicatorParam& param : params)
        addParam(param);
}

int CompositeIndicator::offset() const
{
    return compositeOffset();
}

IndicatorParamPlaceholder CompositeIndicator::placeholder(int index)
{
    return IndicatorParamPlaceholder(&_Params, index);
}

} // namespace Dazorez
