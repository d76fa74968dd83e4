#include "model/indicators/IndicatorParam.h"

#include "model/indicators/IndicatorAssert.h"

namespace Dazorez {

IndicatorParamContent::IndicatorParamContent(float value)
    : _Value(value)
    , _List(nullptr)
    , _Index(0)
{
}

IndicatorParamContent::IndicatorParamContent(const IndicatorParamListInterface* list, int index)
    : _Value(0.0f)
    , _List(list)
    , _Index(index)
{
}

IndicatorParamContent::~IndicatorParamContent() = default;

float IndicatorParamContent::value() const
{
    if (!_List)
        return _Value;
    // Resolved on every read, so a chain of placeholders follows the owner's current value.
    DZ_INDICATOR_ASSERT(_Index >= 0 && _Index < _List->size() && "Param out of range", "model/indicators/IndicatorParam");
    return _List->at(_Index).value();
}

IndicatorParam::IndicatorParam(float value)
    : _Content(std::make_shared<IndicatorParamContent>(value))
{
}

IndicatorParam::IndicatorParam(std::shared_ptr<const IndicatorParamContent> content)
    : _Content(std::move(content))
{
}

IndicatorParam::~IndicatorParam() = default;

float IndicatorParam::value() const
{
    return _Content->value();
}

bool IndicatorParam::operator!=(const IndicatorParam& other) const
{
    return value() != other.value();
}

bool IndicatorParam::operator==(const IndicatorParam& other) const
{
    return value() == other.value();
}

IndicatorParamPlaceholder::IndicatorParamPlaceholder(IndicatorParamListInterface* list, int index)
    : IndicatorParam(std::make_shared<IndicatorParamContent>(list, index))
{
}

IndicatorParamListInterface::~IndicatorParamListInterface() = default;

IndicatorParamList::~IndicatorParamList() = default;

void IndicatorParamList::add(const IndicatorParam& param)
{
    // Sliced on purpose: a placeholder is stored as a plain parameter sharing its content,
    // and so goes on following the entry it refers to.
    _Params.push_back(param);
}

} // namespace Dazorez
