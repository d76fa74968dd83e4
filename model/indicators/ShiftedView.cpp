#include "model/indicators/ShiftedView.h"

#include <algorithm>

namespace Dazorez {

ShiftedView::ShiftedView(DataSourcePtr data, const IndicatorParam& shift, bool cutEnd, const char* sourceFile)
    : _CutEnd(cutEnd)
    , _SourceFile(sourceFile)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", sourceFile);
    _SourceData = data;
    _IndicatorData = data;
    addParam(shift);
    addSourceParams(data);
}

int ShiftedView::offset() const
{
    const int moved = paramCount(0) + _SourceData->offset();
    return moved > 0 ? moved : 0;
}

int ShiftedView::size() const
{
    const int shift = paramCount(0);
    const int sourceSize = _SourceData->size();
    int count;
    // The sign is that of the parameter itself: -0.5 counts as a shift toward earlier bars.
    if (_Params.at(0).value() < 0.0f)
        count = sourceSize + std::min(shift + _SourceData->offset(), 0);
    else
        count = _CutEnd ? sourceSize - shift : sourceSize;
    return count >= 1 ? count : 0;
}

int ShiftedView::leadingSkip() const
{
    const int moved = paramCount(0) + _SourceData->offset();
    // Values that would fall before bar 0 are dropped.
    return (_Params.at(0).value() < 0.0f && moved < 0) ? -moved : 0;
}

const float& ShiftedView::at(int arg) const
{
    DZ_INDICATOR_ASSERT(arg >= 0 && arg < size() && "Argument out of range", _SourceFile);
    return static_cast<const DataSource&>(*_SourceData).at(arg + leadingSkip());
}

float& ShiftedView::at(int arg)
{
    DZ_INDICATOR_ASSERT(arg >= 0 && arg < size() && "Argument out of range", _SourceFile);
    return _SourceData->at(arg + leadingSkip());
}

const float* ShiftedView::storedValues(int first, int count) const
{
    if (first < 0 || count < 0 || first > size() - count)
        return nullptr;
    return Dazorez::storedValues(*_SourceData, first + leadingSkip(), count);
}

void ShiftedView::setParam(int paramIdx, const IndicatorParam& param)
{
    Indicator::setParam(paramIdx, param);
    Indicator* source = asIndicator(_SourceData);
    if (paramIdx != 0 && paramSizeOf(source) > 0)
        source->setParam(paramIdx - 1, param);
}

void ShiftedView::calculate(bool)
{
}

} // namespace Dazorez
