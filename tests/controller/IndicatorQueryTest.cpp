#include "controller/indicator_search/Query.h"
#include "model/indicators/Indicator.h"
#include "tests/support/ContractViolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::IndicatorSearch;

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

class ShiftedSeries : public DataSource
{
public:
    ShiftedSeries(const std::vector<float>& values, int offset) : DataSource(static_cast<int>(values.size())), _Offset(offset)
    {
        for (size_t i = 0; i < values.size(); ++i)
            at(static_cast<int>(i)) = values[i];
    }
    int offset() const override { return _Offset; }

private:
    int _Offset;
};

// An indicator with given values, first value on bar `offset`, and optional signal series.
class FixedIndicator : public Indicator
{
public:
    FixedIndicator(std::vector<float> values, int offset) : _Values(std::move(values)), _Offset(offset) {}
    const float& at(int i) const override { return _Values.at(static_cast<size_t>(i)); }
    float& at(int i) override { return _Values.at(static_cast<size_t>(i)); }
    int size() const override { return static_cast<int>(_Values.size()); }
    int offset() const override { return _Offset; }
    bool hasSignal() const override { return _SignalData != nullptr; }
    bool hasSignal2() const override { return _Signal2Data != nullptr; }
    bool hasHistogram() const override { return _HistogramData != nullptr; }
    void setSignal(const std::vector<float>& values, int offset) { _SignalData = std::make_shared<ShiftedSeries>(values, offset); }
    void setSignal2(const std::vector<float>& values, int offset) { _Signal2Data = std::make_shared<ShiftedSeries>(values, offset); }

private:
    std::vector<float> _Values;
    int _Offset;
};

// Values 1 where the query should hold, -1 elsewhere.
std::shared_ptr<FixedIndicator> signs(int size, std::vector<int> positive)
{
    std::vector<float> values(static_cast<size_t>(size), -1.0f);
    for (int i : positive)
        values[static_cast<size_t>(i)] = 1.0f;
    return std::make_shared<FixedIndicator>(values, 0);
}

QueryParamGroupPtr group(int repetitions, std::vector<QueryParamPtr> params)
{
    auto g = std::make_shared<QueryParamGroup>();
    for (const auto& p : params)
        g->addParam(p);
    g->repetitions = repetitions;
    return g;
}

QueryParamPtr valueAbove(float constant)
{
    return std::make_shared<QueryParam>(QueryParam::Value, QueryParam::Greater, QueryParam::Constant, constant);
}

QueryParamPtr valueBelow(float constant)
{
    return std::make_shared<QueryParam>(QueryParam::Value, QueryParam::Less, QueryParam::Constant, constant);
}

GroupQueryPtr query(std::vector<QueryParamGroupPtr> groups)
{
    auto q = std::make_shared<GroupQuery>();
    for (const auto& g : groups)
        q->addGroup(g);
    return q;
}

std::vector<std::pair<int, int>> spans(const QueryResult& result)
{
    std::vector<std::pair<int, int>> out;
    for (unsigned m = 0; m < result.size(); ++m)
        out.emplace_back(result.at(m).first, result.at(m).end);
    return out;
}

class CountingQuery : public Query
{
public:
    int barCount() const override { return 1; }
    int kind() const override { return IndicatorKind; }
    bool matchesAt(const std::shared_ptr<Indicator>&, int) const override
    {
        ++calls;
        return true;
    }
    mutable int calls = 0;
};

} // namespace

TEST(IndicatorQueryTest, ComparisonCodesAreExactAndNaNNeverMatches)
{
    const float one = 1.0f;
    const float nextToOne = std::nextafter(1.0f, 2.0f);
    const struct
    {
        int code;
        float left, right;
        bool result;
    } cases[] = {
        {0, 2, 1, true},  {0, 1, 1, false},          {1, 1, 1, true},   {1, 0, 1, false},
        {2, 0, 1, true},  {2, 1, 1, false},          {3, 1, 1, true},   {3, 2, 1, false},
        {4, one, one, true}, {4, one, nextToOne, false}, {4, NaN, NaN, false}, {0, NaN, 1, false},
        {3, 1, NaN, false}, {5, 2, 1, false},         {-1, 1, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QueryParam(0, c.code, 4, 0).compare(c.left, c.right), c.result) << c.code << " " << c.left;
}

TEST(IndicatorQueryTest, OperandsReferToTheSameBarThroughTheSeriesShift)
{
    // Indicator values on bars 10 … 29; its signal starts 8 values later, on bar 18.
    std::vector<float> values(20);
    for (int i = 0; i < 20; ++i)
        values[static_cast<size_t>(i)] = 100.0f + i;
    const auto indicator = std::make_shared<FixedIndicator>(values, 10);
    indicator->setSignal({50, 51, 52}, 18);

    const struct
    {
        int component, index;
        bool right, has;
        float value;
    } cases[] = {
        {0, 0, false, true, 100},  {0, 19, false, true, 119}, {0, 20, false, false, 0}, {0, -1, false, false, 0},
        {1, 7, false, false, 0},   {1, 8, false, true, 50},   {1, 10, true, true, 52},  {1, 11, false, false, 0},
        {2, 8, false, false, 0},   {3, 8, true, false, 0},    {4, 3, true, true, 7.5f}, {4, 3, false, false, 0},
        {5, 3, true, false, 0},    {-1, 3, false, false, 0},
    };
    for (const auto& c : cases) {
        const QueryParam param(c.component, 0, c.component, 7.5f);
        float value = -999;
        const bool has = c.right ? param.getRightValue(indicator, c.index, value)
                                 : param.getLeftValue(indicator, c.index, value);
        EXPECT_EQ(has, c.has) << c.component << " at " << c.index;
        if (c.has)
            EXPECT_EQ(value, c.value) << c.component << " at " << c.index;
    }

    // Indicator above its signal: never on the first 8 indexes, where the signal has no value.
    const auto above = query({group(1, {std::make_shared<QueryParam>(0, 0, 1, 0.0f)})});
    EXPECT_EQ(spans(*runQuery(indicator, above)), (std::vector<std::pair<int, int>>{{8, 11}}));
}

TEST(IndicatorQueryTest, ConsecutiveStartsFormOneMatchAndSearchesDoNotOverlap)
{
    const struct
    {
        const char* what;
        int size;
        std::vector<int> positive;
        GroupQueryPtr query;
        std::vector<std::pair<int, int>> matches;
    } cases[] = {
        {"starts 5, 6, 7 hold, 8 does not", 12, {5, 6, 7, 8}, query({group(2, {valueAbove(0)})}), {{5, 9}}},
        {"starts 5 and 7", 12, {5, 7}, query({group(1, {valueAbove(0)})}), {{5, 6}, {7, 8}}},
        {"a run reaching the last start", 12, {9, 10, 11}, query({group(2, {valueAbove(0)})}), {{9, 12}}},
        {"fewer values than bars", 1, {0}, query({group(2, {valueAbove(0)})}), {}},
        // Two above, then one below: the second group only right after the first held twice.
        {"two groups", 12, {2, 3, 6, 7, 8}, query({group(2, {valueAbove(0)}), group(1, {valueBelow(0)})}),
         {{2, 5}, {7, 10}}},
        {"a failing parameter of a group", 8, {1, 2}, query({group(1, {valueAbove(0), valueBelow(0.5f)})}), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spans(*runQuery(signs(c.size, c.positive), c.query)), c.matches) << c.what;

    const auto q = query({group(2, {valueAbove(0)}), group(3, {})});
    EXPECT_EQ(q->barCount(), 5);
    EXPECT_EQ(q->kind(), 2);
    const QueryMatch none = q->findNext(signs(4, {0, 1, 2, 3}), 0);
    EXPECT_EQ(none.first, -1);
    EXPECT_EQ(none.end, -1);
    EXPECT_EQ(none.matcher, nullptr);
}

TEST(IndicatorQueryTest, WholeSeriesSearchJudgesEveryOperandAndComparisonAsTheSingleIndexRule)
{
    // Indexes 0 … 7 (bars 10 … 17). The signal starts on bar 12 (index 2); the second signal on
    // bar 8, so its values 2 … 9 belong to indexes 0 … 7. No histogram.
    const auto indicator = std::make_shared<FixedIndicator>(std::vector<float>{1, 2, 3, NaN, 5, 5, 7, 8}, 10);
    indicator->setSignal({3, 3, 3, 6, 5, 9}, 12);
    indicator->setSignal2({100, 100, 1, 2, 4, 4, 4, 5, 8, 8}, 8);
    const auto param = [](int left, int comparison, int right, float constant = 0) {
        return std::make_shared<QueryParam>(left, comparison, right, constant);
    };
    enum { V = QueryParam::Value, S = QueryParam::Signal, S2 = QueryParam::Signal2, H = QueryParam::Histogram,
           C = QueryParam::Constant };
    enum { GT = QueryParam::Greater, GE = QueryParam::GreaterOrEqual, LT = QueryParam::Less,
           LE = QueryParam::LessOrEqual, EQ = QueryParam::Equal };
    const struct
    {
        const char* what;
        GroupQueryPtr query;
        std::vector<std::pair<int, int>> matches;
    } cases[] = {
        {"value >= signal, NaN at 3", query({group(1, {param(V, GE, S)})}), {{2, 3}, {4, 5}, {6, 7}}},
        {"value <= signal", query({group(1, {param(V, LE, S)})}), {{2, 3}, {5, 6}, {7, 8}}},
        {"value = second signal", query({group(1, {param(V, EQ, S2)})}), {{0, 2}, {5, 6}, {7, 8}}},
        {"second signal > value", query({group(1, {param(S2, GT, V)})}), {{2, 3}, {6, 7}}},
        {"signal < second signal", query({group(1, {param(S, LT, S2)})}), {{2, 5}, {6, 7}}},
        {"value < 5", query({group(1, {param(V, LT, C, 5)})}), {{0, 3}}},
        {"no histogram", query({group(1, {param(H, GT, C, -100)})}), {}},
        {"unknown comparison", query({group(1, {param(V, 7, S)})}), {}},
        {"constant on the left", query({group(1, {param(C, LT, V, -100)})}), {}},
        {"value <= signal, then value >= signal", query({group(1, {param(V, LE, S)}), group(1, {param(V, GE, S)})}),
         {{5, 7}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spans(*runQuery(indicator, c.query)), c.matches) << c.what;
        QueryResult oneByOne;
        addMatchesInTurn(oneByOne, indicator->size(), [&](int begin) { return c.query->findNext(indicator, begin); });
        EXPECT_EQ(spans(oneByOne), c.matches) << c.what << ", start by start";
    }
}

TEST(IndicatorQueryTest, EmptyIndicatorIsNotSearched)
{
    const auto counting = std::make_shared<CountingQuery>();
    EXPECT_EQ(runQuery(signs(0, {}), counting)->size(), 0u);
    EXPECT_EQ(counting->calls, 0);
}

TEST(IndicatorQueryTest, ResultLooksUpMatchesByIndexAndKeepsTheQueryAlive)
{
    QueryResultPtr result;
    {
        const auto q = query({group(1, {valueAbove(0)})});
        result = runQuery(signs(10, {2, 3, 7}), q);
    }
    ASSERT_EQ(result->size(), 2u);
    EXPECT_EQ(result->at(1).first, 7);
    ASSERT_NE(result->at(0).matcher, nullptr); // the query lives on in its matches
    EXPECT_EQ(result->at(0).matcher->barCount(), 1);

    result->add(QueryMatch());
    EXPECT_EQ(result->size(), 2u);
    const struct
    {
        unsigned index;
        std::vector<unsigned> numbers;
    } cases[] = {{1, {}}, {2, {0}}, {3, {0}}, {4, {}}, {7, {1}}, {8, {}}};
    for (const auto& c : cases) {
        const std::vector<unsigned>* covering = result->matchesCovering(c.index);
        EXPECT_EQ(covering ? *covering : std::vector<unsigned>(), c.numbers) << c.index;
    }

    const char* const source = "controller/indicator_search";
    expectContractViolation([&] { result->at(2); }, "Parameter out of range", source);
    const auto q = query({group(1, {valueAbove(0)})});
    expectContractViolation([&] { q->findNext(signs(3, {}), 3); }, "Parameter out off range", source);
    expectContractViolation([&] { q->findNext(signs(3, {}), -1); }, "Parameter out off range", source);
}
