#pragma once

#include "controller/indicator_search/QueryResult.h"

#include <memory>
#include <vector>

namespace Dazorez {

class DataSource;
class Indicator;

namespace IndicatorSearch {

// One comparison at a value index of an indicator. Components: 0 the indicator's value, 1 its
// signal, 2 its second signal, 3 its histogram, 4 (right only) the constant. Comparisons:
// 0 ">", 1 ">=", 2 "<", 3 "<=", 4 "=". An unknown code never matches.
class QueryParam
{
public:
    enum Component { Value = 0, Signal = 1, Signal2 = 2, Histogram = 3, Constant = 4 };
    enum Comparison { Greater = 0, GreaterOrEqual = 1, Less = 2, LessOrEqual = 3, Equal = 4 };

    QueryParam(int leftComponent, int comparison, int rightComponent, float constant);

    // false when the operand has no value at the index (before a series starts, past its end,
    // a series the indicator lacks, an unknown component).
    bool getLeftValue(const std::shared_ptr<Indicator>& indicator, int index, float& value) const;
    bool getRightValue(const std::shared_ptr<Indicator>& indicator, int index, float& value) const;
    // Exact single-precision comparison; NaN on either side never matches.
    bool compare(float left, float right) const;
    bool matchesAt(const std::shared_ptr<Indicator>& indicator, int index) const;
    // matchesAt for each index 0 … holds.size() − 1, reading each operand's values as one array.
    void matchesOver(const std::shared_ptr<Indicator>& indicator, std::vector<char>& holds) const;

    int leftComponent;
    int rightComponent;
    int comparison;
    float constant;

private:
    bool componentValue(int component, const std::shared_ptr<Indicator>& indicator, int index, float& value) const;
    // The series holding a component's values, value k belonging to index k + shift; null for a
    // series the indicator lacks or an unknown component.
    std::shared_ptr<DataSource> componentSeries(int component, const std::shared_ptr<Indicator>& indicator,
                                                int& shift) const;
};

typedef std::shared_ptr<QueryParam> QueryParamPtr;

// Parameters that must all hold, on `repetitions` consecutive indexes.
class QueryParamGroup
{
public:
    void addParam(const QueryParamPtr& param);
    // An empty group holds everywhere.
    bool matchesAt(const std::shared_ptr<Indicator>& indicator, int index) const;
    // matchesAt for each index 0 … holds.size() − 1.
    void matchesOver(const std::shared_ptr<Indicator>& indicator, std::vector<char>& holds) const;

    std::vector<QueryParamPtr> params;
    int repetitions = 0;
};

typedef std::shared_ptr<QueryParamGroup> QueryParamGroupPtr;

// A condition over the values of one indicator.
class Query : public Matcher, public std::enable_shared_from_this<Query>
{
public:
    enum { IndicatorKind = 2 };

    int barCount() const override = 0;
    virtual int kind() const = 0;
    virtual bool matchesAt(const std::shared_ptr<Indicator>& indicator, int index) const = 0;

    // The next match whose first index is at or after beginIdx: a run of consecutive starts at
    // which the query holds is one match, covering every index those occurrences use.
    QueryMatch findNext(const std::shared_ptr<Indicator>& indicator, int beginIdx) const;
    // Every match, as findNext gives them in turn from index 0.
    QueryResultPtr findAll(const std::shared_ptr<Indicator>& indicator) const;

protected:
    // For each possible start 0 … size − barCount() (none when the indicator is shorter), whether
    // the query holds there. Asks matchesAt start by start.
    virtual std::vector<char> startsHolding(const std::shared_ptr<Indicator>& indicator) const;

private:
    // The next run of starts from beginIdx on, holds(start) telling whether the query holds.
    template <class Holds>
    QueryMatch nextRun(int size, int beginIdx, Holds holds) const;
};

typedef std::shared_ptr<Query> QueryPtr;

// Groups in sequence: the first holds on its repetitions, then the next one right after.
class GroupQuery : public Query
{
public:
    void addGroup(const QueryParamGroupPtr& group);
    int barCount() const override;
    int kind() const override { return IndicatorKind; }
    bool matchesAt(const std::shared_ptr<Indicator>& indicator, int index) const override;

    std::vector<QueryParamGroupPtr> groups;

protected:
    // Each comparison once over every index, then the groups by the runs where they hold.
    std::vector<char> startsHolding(const std::shared_ptr<Indicator>& indicator) const override;
};

typedef std::shared_ptr<GroupQuery> GroupQueryPtr;

// All non-overlapping matches; the next search starts at the end of the previous match.
QueryResultPtr runQuery(const std::shared_ptr<Indicator>& indicator, const QueryPtr& query);

} // namespace IndicatorSearch
} // namespace Dazorez
