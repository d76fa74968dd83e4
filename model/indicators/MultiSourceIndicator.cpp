#include "model/indicators/MultiSourceIndicator.h"

#include "model/indicators/primitives/ConstIndicator.h"

#include <algorithm>

namespace Dazorez {

MultiSourceIndicator::MultiSourceIndicator(DataSourcePtr source1, DataSourcePtr source2, DataSourcePtr source3,
                                           const char* sourceFile, ParamChange paramChange)
    : _ParamChange(paramChange)
{
    DZ_INDICATOR_ASSERT(source1 && "source1 cannot be empty", sourceFile);
    DZ_INDICATOR_ASSERT(source2 && "source2 cannot be empty", sourceFile);
    addSourceParams(source1);
    addSourceParams(source2);
    addSourceParams(source3);
    _Source1 = std::move(source1);
    _Source2 = std::move(source2);
    _Source3 = std::move(source3);
}

MultiSourceIndicator::~MultiSourceIndicator() = default;

void MultiSourceIndicator::calculate(bool recalculate)
{
    int capacity = std::max(_Source1->capacity(), _Source2->capacity());
    if (_Source3)
        capacity = std::max(capacity, _Source3->capacity());
    bool compute = ensureStorage(capacity, false);

    int first = 0;
    bool changed = false;
    for (const DataSourcePtr* source : {&_Source1, &_Source2, &_Source3}) {
        Indicator* indicator = asIndicator(*source);
        const int count = paramSizeOf(indicator);
        for (int j = 0; j < count; ++j) {
            const int g = first + j;
            const float value = _Params.at(g).value();
            if (_LastParams[g] == value)
                continue;
            _LastParams[g] = value;
            changed = true;
            // An entry replaced through this operator no longer shares its content with the
            // source's, so refreshing the source alone would compute with the old value: the
            // source is handed the entry too.
            if (_ParamChange == ParamChange::ForwardToSource || indicator->getParam(j) != _Params.at(g))
                indicator->setParam(j, _Params.at(g));
        }
        first += count;
    }
    if (changed && _ParamChange == ParamChange::RefreshSource) {
        // Every source, not only those whose entries moved: sources built over a shared
        // sub-indicator (|+DI - -DI| beside +DI + -DI) are stale as soon as it changed, and a
        // source that is current computes nothing.
        for (const DataSourcePtr* source : {&_Source1, &_Source2, &_Source3})
            if (Indicator* indicator = asIndicator(*source))
                indicator->calculate(false);
    }
    compute = compute || changed;
    if (compute) {
        // A recomputed source may have taken larger storage.
        int grown = std::max(_Source1->capacity(), _Source2->capacity());
        if (_Source3)
            grown = std::max(grown, _Source3->capacity());
        ensureStorage(grown, false);
    }
    if (compute || recalculate)
        this->compute();
}

int MultiSourceIndicator::combinedSize() const
{
    int n = std::min(_Source1->size(), _Source2->size());
    if (_Source3)
        n = std::min(n, _Source3->size());
    return std::max(0, std::min(n, _IndicatorData->capacity()));
}

bool MultiSourceIndicator::isConstant(const DataSource& source)
{
    return dynamic_cast<const ConstIndicator*>(&source) != nullptr;
}

int MultiSourceIndicator::offsetOfShorter() const
{
    return _Source1->size() < _Source2->size() ? _Source1->offset() : _Source2->offset();
}

int MultiSourceIndicator::largestOffset() const
{
    int result = std::max(_Source1->offset(), _Source2->offset());
    if (_Source3)
        result = std::max(result, _Source3->offset());
    return result;
}

} // namespace Dazorez
