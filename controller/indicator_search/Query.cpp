#include "controller/indicator_search/Query.h"

#include "model/indicators/Indicator.h"
#include "utilities/Assertion.h"

namespace Dazorez {
namespace IndicatorSearch {

QueryParam::QueryParam(int leftComponent, int comparison, int rightComponent, float constant)
    : leftComponent(leftComponent)
    , rightComponent(rightComponent)
    , comparison(comparison)
    , constant(constant)
{
}

bool QueryParam::componentValue(int component, const std::shared_ptr<Indicator>& indicator, int index,
                                float& value) const
{
    if (component == Value) {
        if (index < 0 || index >= indicator->size())
            return false;
        value = indicator->at(index);
        return true;
    }
    DataSourcePtr series;
    switch (component) {
    case Signal:
        if (indicator->hasSignal())
            series = indicator->getSignalData();
        break;
    case Signal2:
        if (indicator->hasSignal2())
            series = indicator->getSignal2Data();
        break;
    case Histogram:
        if (indicator->hasHistogram())
            series = indicator->getHistogramData();
        break;
    default:
        return false;
    }
    if (!series)
        return false;
    // Value k of every series refers to the same bar as the indicator's own value k.
    const int shift = series->offset() - indicator->offset();
    if (index < shift)
        return false;
    const int j = index - shift;
    if (j < 0 || j >= series->size())
        return false;
    value = series->at(j);
    return true;
}

bool QueryParam::getLeftValue(const std::shared_ptr<Indicator>& indicator, int index, float& value) const
{
    return componentValue(leftComponent, indicator, index, value);
}

bool QueryParam::getRightValue(const std::shared_ptr<Indicator>& indicator, int index, float& value) const
{
    if (rightComponent == Constant) {
        value = constant;
        return true;
    }
    return componentValue(rightComponent, indicator, index, value);
}

bool QueryParam::compare(float left, float right) const
{
    // Every comparison with a NaN is already false.
    switch (comparison) {
    case Greater:
        return left > right;
    case GreaterOrEqual:
        return left >= right;
    case Less:
        return left < right;
    case LessOrEqual:
        return left <= right;
    case Equal:
        return left == right;
    default:
        return false;
    }
}

bool QueryParam::matchesAt(const std::shared_ptr<Indicator>& indicator, int index) const
{
    float left, right;
    if (!getLeftValue(indicator, index, left) || !getRightValue(indicator, index, right))
        return false;
    return compare(left, right);
}

void QueryParamGroup::addParam(const QueryParamPtr& param)
{
    params.push_back(param);
}

bool QueryParamGroup::matchesAt(const std::shared_ptr<Indicator>& indicator, int index) const
{
    for (const QueryParamPtr& param : params) {
        if (!param->matchesAt(indicator, index))
            return false;
    }
    return true;
}

void GroupQuery::addGroup(const QueryParamGroupPtr& group)
{
    groups.push_back(group);
}

int GroupQuery::barCount() const
{
    int count = 0;
    for (const QueryParamGroupPtr& group : groups)
        count += group->repetitions;
    return count;
}

bool GroupQuery::matchesAt(const std::shared_ptr<Indicator>& indicator, int index) const
{
    int position = index;
    for (const QueryParamGroupPtr& group : groups) {
        for (int r = 0; r < group->repetitions; ++r, ++position) {
            if (!group->matchesAt(indicator, position))
                return false;
        }
    }
    return true;
}

QueryMatch Query::findNext(const std::shared_ptr<Indicator>& indicator, int beginIdx) const
{
    const int n = indicator->size();
    const int bars = barCount();
    if (static_cast<unsigned>(n) < static_cast<unsigned>(bars))
        return QueryMatch();
    DZ_ASSERT(beginIdx >= 0 && beginIdx < n, "\"Parameter out off range\"", "controller/indicator_search/Query");
    const int last = n - bars;
    for (int i = beginIdx; i <= last; ++i) {
        if (!matchesAt(indicator, i))
            continue;
        int j = i;
        while (j + 1 <= last && matchesAt(indicator, j + 1))
            ++j;
        return QueryMatch{i, j + bars, std::const_pointer_cast<Query>(shared_from_this())};
    }
    return QueryMatch();
}

QueryResultPtr runQuery(const std::shared_ptr<Indicator>& indicator, const QueryPtr& query)
{
    auto result = std::make_shared<QueryResult>();
    addMatchesInTurn(*result, indicator->size(), [&](int begin) { return query->findNext(indicator, begin); });
    return result;
}

} // namespace IndicatorSearch
} // namespace Dazorez
