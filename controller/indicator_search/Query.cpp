#include "controller/indicator_search/Query.h"

#include "model/indicators/Indicator.h"
#include "model/indicators/WindowKernels.h"
#include "utilities/Assertion.h"

#include <algorithm>

namespace Dazorez {
namespace IndicatorSearch {

QueryParam::QueryParam(int leftComponent, int comparison, int rightComponent, float constant)
    : leftComponent(leftComponent)
    , rightComponent(rightComponent)
    , comparison(comparison)
    , constant(constant)
{
}

std::shared_ptr<DataSource> QueryParam::componentSeries(int component, const std::shared_ptr<Indicator>& indicator,
                                                        int& shift) const
{
    DataSourcePtr series;
    switch (component) {
    case Value:
        series = indicator;
        break;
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
        break;
    }
    // Value k of every series refers to the same bar as the indicator's own value k.
    shift = series && component != Value ? series->offset() - indicator->offset() : 0;
    return series;
}

bool QueryParam::componentValue(int component, const std::shared_ptr<Indicator>& indicator, int index,
                                float& value) const
{
    int shift = 0;
    const DataSourcePtr series = componentSeries(component, indicator, shift);
    if (!series || index < shift)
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

namespace {

// One operand over the indexes of a search: value index − shift of the values, for the indexes
// from first to end − 1; the constant everywhere when there are no values.
struct Operand
{
    std::unique_ptr<SeriesValues> series;
    const float* values = nullptr;
    int shift = 0;
    long long first = 0;
    long long end = 0;
    float constant = 0.0f;

    float at(int index) const { return values ? values[index - shift] : constant; }
};

template <class Compare>
void compareOver(const Operand& left, const Operand& right, std::vector<char>& holds, Compare compare)
{
    const long long first = std::max({0LL, left.first, right.first});
    const long long end = std::min({static_cast<long long>(holds.size()), left.end, right.end});
    for (int i = static_cast<int>(first); i < end; ++i)
        holds[static_cast<size_t>(i)] = compare(left.at(i), right.at(i));
}

} // namespace

void QueryParam::matchesOver(const std::shared_ptr<Indicator>& indicator, std::vector<char>& holds) const
{
    std::fill(holds.begin(), holds.end(), 0);
    Operand operands[2];
    const int components[2] = {leftComponent, rightComponent};
    for (int side = 0; side < 2; ++side) {
        Operand& operand = operands[side];
        if (side == 1 && rightComponent == Constant) {
            operand.constant = constant;
            operand.end = static_cast<long long>(holds.size());
            continue;
        }
        const DataSourcePtr series = componentSeries(components[side], indicator, operand.shift);
        if (!series)
            return;
        operand.series.reset(new SeriesValues(*series));
        operand.values = operand.series->window(0, operand.series->size());
        operand.first = operand.shift;
        operand.end = static_cast<long long>(operand.shift) + operand.series->size();
    }
    // The same single-precision comparisons as compare(), chosen once rather than per index.
    switch (comparison) {
    case Greater:
        compareOver(operands[0], operands[1], holds, [](float l, float r) { return l > r; });
        break;
    case GreaterOrEqual:
        compareOver(operands[0], operands[1], holds, [](float l, float r) { return l >= r; });
        break;
    case Less:
        compareOver(operands[0], operands[1], holds, [](float l, float r) { return l < r; });
        break;
    case LessOrEqual:
        compareOver(operands[0], operands[1], holds, [](float l, float r) { return l <= r; });
        break;
    case Equal:
        compareOver(operands[0], operands[1], holds, [](float l, float r) { return l == r; });
        break;
    default:
        break;
    }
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

void QueryParamGroup::matchesOver(const std::shared_ptr<Indicator>& indicator, std::vector<char>& holds) const
{
    std::fill(holds.begin(), holds.end(), 1);
    std::vector<char> param(holds.size());
    for (const QueryParamPtr& p : params) {
        p->matchesOver(indicator, param);
        for (size_t i = 0; i < holds.size(); ++i)
            holds[i] &= param[i];
    }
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

template <class Holds>
QueryMatch Query::nextRun(int size, int beginIdx, Holds holds) const
{
    const int bars = barCount();
    if (static_cast<unsigned>(size) < static_cast<unsigned>(bars))
        return QueryMatch();
    DZ_ASSERT(beginIdx >= 0 && beginIdx < size, "\"Parameter out off range\"", "controller/indicator_search/Query");
    const int last = size - bars;
    for (int i = beginIdx; i <= last; ++i) {
        if (!holds(i))
            continue;
        int j = i;
        while (j + 1 <= last && holds(j + 1))
            ++j;
        return QueryMatch{i, j + bars, std::const_pointer_cast<Query>(shared_from_this())};
    }
    return QueryMatch();
}

QueryMatch Query::findNext(const std::shared_ptr<Indicator>& indicator, int beginIdx) const
{
    return nextRun(indicator->size(), beginIdx, [&](int i) { return matchesAt(indicator, i); });
}

std::vector<char> Query::startsHolding(const std::shared_ptr<Indicator>& indicator) const
{
    const int size = indicator->size();
    const int bars = barCount();
    if (static_cast<unsigned>(size) < static_cast<unsigned>(bars))
        return std::vector<char>(); // no start: nextRun asks for none
    const int starts = size - bars + 1;
    std::vector<char> holds(static_cast<size_t>(starts));
    for (int i = 0; i < starts; ++i)
        holds[static_cast<size_t>(i)] = matchesAt(indicator, i);
    return holds;
}

QueryResultPtr Query::findAll(const std::shared_ptr<Indicator>& indicator) const
{
    auto result = std::make_shared<QueryResult>();
    const int size = indicator->size();
    if (size == 0)
        return result;
    const std::vector<char> holds = startsHolding(indicator);
    addMatchesInTurn(*result, size, [&](int begin) {
        return nextRun(size, begin, [&](int i) { return holds[static_cast<size_t>(i)] != 0; });
    });
    return result;
}

std::vector<char> GroupQuery::startsHolding(const std::shared_ptr<Indicator>& indicator) const
{
    // Repetitions below one leave a group out of matchesAt's walk, and barCount() then no longer
    // counts the indexes a match uses: such queries are asked start by start.
    for (const QueryParamGroupPtr& group : groups) {
        if (group->repetitions < 1)
            return Query::startsHolding(indicator);
    }
    const int size = indicator->size();
    const int starts = size - barCount() + 1;
    if (starts <= 0)
        return std::vector<char>();
    std::vector<char> holds(static_cast<size_t>(starts), 1);
    std::vector<char> groupHolds(static_cast<size_t>(size));
    // run[k]: how many indexes from k on the group holds in a row.
    std::vector<int> run(static_cast<size_t>(size) + 1);
    int position = 0;
    for (const QueryParamGroupPtr& group : groups) {
        group->matchesOver(indicator, groupHolds);
        run[static_cast<size_t>(size)] = 0;
        for (int k = size - 1; k >= 0; --k)
            run[static_cast<size_t>(k)] = groupHolds[static_cast<size_t>(k)] ? run[static_cast<size_t>(k) + 1] + 1 : 0;
        for (int i = 0; i < starts; ++i)
            holds[static_cast<size_t>(i)] &= run[static_cast<size_t>(i + position)] >= group->repetitions;
        position += group->repetitions;
    }
    return holds;
}

QueryResultPtr runQuery(const std::shared_ptr<Indicator>& indicator, const QueryPtr& query)
{
    return query->findAll(indicator);
}

} // namespace IndicatorSearch
} // namespace Dazorez
