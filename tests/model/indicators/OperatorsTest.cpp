#include "IndicatorTestSupport.h"

#include "model/indicators/operators/AddIndicator.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/MaxIndicator.h"
#include "model/indicators/operators/MinIndicator.h"
#include "model/indicators/operators/MultiplyIndicator.h"
#include "model/indicators/operators/OffsetIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/AverageIndicator.h"
#include "model/indicators/primitives/ConstIndicator.h"
#include "model/indicators/primitives/CustomFunctionIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace Dazorez;
using namespace Dazorez::test;

namespace {

typedef std::function<IndicatorPtr(DataSourcePtr, DataSourcePtr)> BinaryMaker;

struct BinaryCase
{
    const char* name;
    BinaryMaker make;
    std::vector<float> first;
    int firstOffset;
    std::vector<float> second;
    int secondOffset;
    std::vector<float> expected;
    int expectedOffset;
};

BinaryMaker add = [](DataSourcePtr a, DataSourcePtr b) { return makeAddIndicator(a, b); };
BinaryMaker subtract = [](DataSourcePtr a, DataSourcePtr b) { return makeSubtractionIndicator(a, b); };
BinaryMaker multiply = [](DataSourcePtr a, DataSourcePtr b) { return makeMultiplyIndicator(a, b); };
BinaryMaker divide = [](DataSourcePtr a, DataSourcePtr b) { return makeDivideIndicator(a, b); };
BinaryMaker average = [](DataSourcePtr a, DataSourcePtr b) { return makeAverageIndicator(a, b); };

class BarTimesTen : public CustomFunction
{
public:
    float operator()(const QuotationDataPtr& data, int index) const override { return data->close(index) * 10; }
};

} // namespace

TEST(OperatorTest, TwoSourceOperatorsAlignAtTheEnd)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const BinaryCase cases[] = {
        {"add", add, {1, 2, 3}, 0, {10, 20, 30}, 0, {11, 22, 33}, 0},
        {"add longer first", add, {1, 2, 3, 4}, 0, {10, 20}, 2, {13, 24}, 2},
        {"subtract shorter first", subtract, {5, 6}, 3, {1, 2, 3, 4, 5}, 0, {5 - 4, 6 - 5}, 3},
        {"subtract equal sizes", subtract, {5, 6}, 7, {1, 2}, 1, {4, 4}, 1},
        {"multiply", multiply, {2, 3, 4}, 0, {0.5f, -1}, 1, {1.5f, -4}, 1},
        {"divide", divide, {1, 6, 9}, 0, {4, 3, -3}, 0, {0.25f, 2, -3}, 0},
        {"divide by either zero", divide, {7, 6, 5}, 0, {1, 9, 0, -0.0f, 1}, 0, {0, 0, 5}, 0},
        {"average", average, {1, 2, 3}, 2, {5, 6, 7, 8}, 0, {3.5f, 4.5f, 5.5f}, 2},
        {"one source empty", subtract, {}, 0, {1, 2}, 0, {}, 0},
    };
    for (const BinaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto op = c.make(series(c.first, c.firstOffset), series(c.second, c.secondOffset));
        expectValues(*op, c.expected);
        if (!c.expected.empty())
            EXPECT_EQ(op->offset(), c.expectedOffset);
    }
    // A not-a-number divisor is not a zero.
    EXPECT_TRUE(std::isnan(makeDivideIndicator(series({1}), series({nan}))->at(0)));
}

TEST(OperatorTest, SubtractionOfALongerSecondSourceSkipsItsLeadingValues)
{
    std::vector<float> first, second;
    for (int i = 0; i < 10; ++i)
        first.push_back(100.0f + i);
    for (int i = 0; i < 15; ++i)
        second.push_back(static_cast<float>(i * i));
    auto difference = makeSubtractionIndicator(series(first, 5), series(second, 0));
    ASSERT_EQ(difference->size(), 10);
    EXPECT_EQ(difference->offset(), 5);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(difference->at(i), first[i] - second[5 + i]);
}

TEST(OperatorTest, AddRoundsTheFirstSumBeforeTheThird)
{
    auto three = makeAddIndicator(series({1e8f, 1, 2}), series({1, 2, 3}), series({-1e8f, 4, 5}));
    // 1e8 + 1 is 1e8 in float, so the third source cancels it completely.
    expectValues(*three, {0, 7, 10});
    EXPECT_EQ(makeAddIndicator(series({1, 2}), series({3, 4}), DataSourcePtr())->at(1), 6);
}

TEST(OperatorTest, ParametersOfIndicatorSourcesAreConcatenated)
{
    auto plain = makeSubtractionIndicator(series({1, 2}), series({3, 4}));
    EXPECT_THROW(plain->getParam(0), std::logic_error);

    auto source = series({1, 2, 3, 4, 5, 6, 7, 8});
    auto one = makeSmaIndicator(source, 2);
    auto two = makeMaxIndicator(source, 3, 1);
    auto difference = makeSubtractionIndicator(one, two);
    EXPECT_EQ(difference->getParam(0).value(), 2);
    EXPECT_EQ(difference->getParam(1).value(), 3);
    EXPECT_EQ(difference->getParam(2).value(), 1);
    EXPECT_THROW(difference->getParam(3), std::logic_error);

    // Through a placeholder the change reaches the source, which the operator refreshes first.
    IndicatorParamList owner;
    owner.add(IndicatorParam(2.0f));
    auto followed = makeSmaIndicator(source, IndicatorParamPlaceholder(&owner, 0));
    auto sum = makeAddIndicator(followed, source);
    EXPECT_EQ(sum->size(), 7);
    owner.at(0) = IndicatorParam(4.0f);
    sum->calculate(false);
    EXPECT_EQ(sum->size(), 5);
    EXPECT_EQ(sum->at(0), 2.5f + 4.0f);

    // The average hands a replaced entry to its source.
    auto mean = makeAverageIndicator(makeSmaIndicator(source, 2), source);
    mean->setParam(0, 8.0f);
    expectValues(*mean, {(8 + 4.5f) * 0.5f});
}

TEST(OperatorTest, NullSourcesAreContractViolations)
{
    EXPECT_THROW(makeSubtractionIndicator(DataSourcePtr(), series({1})), std::logic_error);
    EXPECT_THROW(makeDivideIndicator(series({1}), DataSourcePtr()), std::logic_error);
    EXPECT_THROW(makeMaxIndicator(DataSourcePtr(), 2, 0), std::logic_error);
    EXPECT_THROW(makeOffsetIndicator(DataSourcePtr(), 2, true), std::logic_error);
    try {
        makeAverageIndicator(series({1}), DataSourcePtr());
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("source2 && \"source2 cannot be empty\""), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("model/indicators/primitives/AverageIndicator"), std::string::npos);
    }
}

TEST(OperatorTest, WindowExtremes)
{
    struct Case
    {
        const char* name;
        bool max;
        float period;
        float shift;
        std::vector<float> expected;
        int offset;
    } cases[] = {
        {"max", true, 3, 0, {5, 5, 4}, 2},
        {"max shifted", true, 3, 1, {5, 5}, 3},
        {"min", false, 3, 0, {1, 2, 2}, 2},
        {"min period 1", false, 1, 0, {1, 5, 2, 4, 3}, 0},
        {"max whole series", true, 5, 0, {5}, 4},
        {"period too long", true, 5, 1, {}, 5},
        {"period below 1", true, 0, 0, {}, 5},
        {"negative shift", false, 2, -1, {}, 5},
    };
    auto input = series({1, 5, 2, 4, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndicatorPtr op = c.max ? IndicatorPtr(makeMaxIndicator(input, c.period, c.shift))
                                : IndicatorPtr(makeMinIndicator(input, c.period, c.shift));
        expectValues(*op, c.expected);
        EXPECT_EQ(op->offset(), c.offset);
    }

    auto quotes = quotations({{1, 4, 1, 2, 0}, {1, 9, 3, 2, 0}, {1, 6, 2, 2, 0}});
    expectValues(*makeMaxIndicator(quotes, 2, 0), {9, 9});
    expectValues(*makeMinIndicator(quotes, 2, 0), {1, 2});

    // A new shift takes effect through setParam.
    auto max = makeMaxIndicator(input, 3, 0);
    max->setParam(1, 1.0f);
    expectValues(*max, {5, 5});
}

TEST(OperatorTest, ShiftedSeries)
{
    auto five = series({1, 2, 3, 4, 5});
    struct Case
    {
        const char* name;
        DataSourcePtr source;
        float shift;
        bool cutEnd;
        std::vector<float> expected;
        int offset;
    } cases[] = {
        {"later, cut", five, 2, true, {1, 2, 3}, 2},
        {"later, running past the end", five, 2, false, {1, 2, 3, 4, 5}, 2},
        {"earlier", five, -2, false, {3, 4, 5}, 0},
        {"earlier from a later start", series({1, 2, 3, 4, 5}, 3), -2, false, {1, 2, 3, 4, 5}, 1},
        {"earlier than everything", five, -6, false, {}, 0},
        {"cut to nothing", five, 5, true, {}, 5},
        {"no shift", five, 0, true, {1, 2, 3, 4, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shifted = makeOffsetIndicator(c.source, c.shift, c.cutEnd);
        expectValues(*shifted, c.expected);
        EXPECT_EQ(shifted->offset(), c.offset);
        EXPECT_THROW(shifted->at(shifted->size()), std::logic_error);
    }

    auto sma = makeSmaIndicator(five, 2);
    auto shifted = makeOffsetIndicator(sma, 1, true);
    shifted->setParam(1, 3.0f); // the source's period
    EXPECT_EQ(sma->getParam(0).value(), 3);
    expectValues(*shifted, {2, 3});
    EXPECT_EQ(shifted->offset(), 3);
    shifted->setParam(0, 0.0f); // the shift alone
    expectValues(*shifted, {2, 3, 4});
    EXPECT_EQ(shifted->capacity(), sma->capacity());
}

TEST(OperatorTest, ConstantFollowsItsReference)
{
    auto reference = series(std::vector<float>(20, 3.0f), 4);
    auto constant = makeConstIndicator(reference, 100);
    EXPECT_EQ(constant->size(), 20);
    EXPECT_EQ(constant->offset(), 4);
    EXPECT_EQ(constant->at(19), 100);
    constant->setParam(0, 50.0f);
    EXPECT_EQ(constant->at(0), 50);
    EXPECT_THROW(constant->at(20), std::logic_error);

    auto quotes = closes({1, 2, 3});
    auto fromClose = makeConstIndicator(quotes, 7);
    expectValues(*makeSubtractionIndicator(quotes->getCloseSeries(), fromClose), {-6, -5, -4});
}

// A constant on either side of an operator: its value meets each value of the other side, aligned
// at the last bar, and a new value of the constant reaches the output.
TEST(OperatorTest, ConstantOnEitherSideMeetsEveryValueOfTheOther)
{
    // Five closes; the other side is shorter (three values from bar 2), as an indicator's output is.
    auto quotes = closes({1, 2, 3, 4, 5});
    auto values = series({2, 0, -4}, 2);
    struct Case
    {
        const char* name;
        std::function<IndicatorPtr(DataSourcePtr constant)> make;
        std::vector<float> expected;
        // After the constant became 0.
        std::vector<float> withZero;
    } cases[] = {
        {"constant minus series", [&](DataSourcePtr k) { return makeSubtractionIndicator(k, values); }, {98, 100, 104}, {-2, 0, 4}},
        {"series minus constant", [&](DataSourcePtr k) { return makeSubtractionIndicator(values, k); }, {-98, -100, -104}, {2, 0, -4}},
        {"constant times series", [&](DataSourcePtr k) { return makeMultiplyIndicator(k, values); }, {200, 0, -400}, {0, 0, 0}},
        {"series over constant", [&](DataSourcePtr k) { return makeDivideIndicator(values, k); }, {0.02f, 0, -0.04f}, {0, 0, 0}},
        {"constant over series, 0 where it is 0", [&](DataSourcePtr k) { return makeDivideIndicator(k, values); }, {50, 0, -25}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto constant = makeConstIndicator(quotes, 100);
        IndicatorPtr op = c.make(constant);
        expectValues(*op, c.expected, 1e-6);
        EXPECT_EQ(op->offset(), 2);
        // A recomputation reads the constant's value as it is then.
        constant->setParam(0, 0.0f);
        op->calculate(true);
        expectValues(*op, c.withZero);
    }

    // Over the whole series, as the oscillators scale their ratios: 100 - 100 x.
    auto ratio = series({0.25f, 0.5f, 1.0f, 0.0f, 0.75f});
    auto scaled = makeMultiplyIndicator(ratio, makeConstIndicator(quotes, 100.0f));
    expectValues(*makeSubtractionIndicator(makeConstIndicator(quotes, 100.0f), scaled), {75, 50, 0, 100, 25});
    // Two constants still combine into one.
    expectValues(*makeAddIndicator(makeConstIndicator(quotes, 1.5f), makeConstIndicator(quotes, 2.0f)), {3.5f, 3.5f, 3.5f, 3.5f, 3.5f});
}

// A source's entry replaced through the operator reaches the source: the output is computed with
// the new value, whichever side the source stands on.
TEST(OperatorTest, EntryReplacedThroughTheOperatorReachesItsSource)
{
    auto quotes = closes({1, 2, 3, 4, 5});
    auto close = quotes->getCloseSeries();
    struct Case
    {
        const char* name;
        std::function<IndicatorPtr()> make;
        int entry;
        float value;
        std::vector<float> expected;
    } cases[] = {
        {"constant minus closes", [&] { return makeSubtractionIndicator(makeConstIndicator(quotes, 10), close); }, 0, 3,
         {2, 1, 0, -1, -2}},
        {"closes minus constant", [&] { return makeSubtractionIndicator(close, makeConstIndicator(quotes, 10)); }, 0, 3,
         {-2, -1, 0, 1, 2}},
        {"closes times constant", [&] { return makeMultiplyIndicator(close, makeConstIndicator(quotes, 10)); }, 0, 2,
         {2, 4, 6, 8, 10}},
        {"closes over constant", [&] { return makeDivideIndicator(close, makeConstIndicator(quotes, 10)); }, 0, 4,
         {0.25f, 0.5f, 0.75f, 1, 1.25f}},
        // Entry 1 is the constant's: the SMA(2) of the closes is 1.5, 2.5, 3.5, 4.5.
        {"average plus constant", [&] { return makeAddIndicator(makeSmaIndicator(close, 2), makeConstIndicator(quotes, 1)); },
         1, 10, {11.5f, 12.5f, 13.5f, 14.5f}},
        // Entry 0 is the SMA's period: SMA(3) is 2, 3, 4.
        {"period of the average", [&] { return makeAddIndicator(makeSmaIndicator(close, 2), makeConstIndicator(quotes, 1)); },
         0, 3, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndicatorPtr op = c.make();
        op->setParam(c.entry, c.value);
        expectValues(*op, c.expected, 1e-6);
        EXPECT_EQ(op->getParam(c.entry).value(), c.value);
    }
}

TEST(OperatorTest, CustomFunctionValuesBelongToTheLastBars)
{
    auto quotes = closes({1, 2, 3, 4});
    auto function = std::make_shared<BarTimesTen>();
    auto values = makeCustomFunctionIndicator(function, quotes, 1, 3);
    expectValues(*values, {20, 30, 40});
    EXPECT_EQ(values->offset(), 1);

    for (float count : {0.0f, -3.0f})
        EXPECT_EQ(makeCustomFunctionIndicator(function, quotes, 0, count)->size(), 0);
    // A count beyond the storage is cut to it, never written past it.
    EXPECT_EQ(makeCustomFunctionIndicator(function, quotes, 0, 9)->size(), 4);
    EXPECT_THROW(makeCustomFunctionIndicator(CustomFunctionPtr(), quotes, 0, 1), std::logic_error);
    EXPECT_THROW(makeCustomFunctionIndicator(function, QuotationDataPtr(), 0, 1), std::logic_error);

    values->setParam(1, 2.0f);
    expectValues(*values, {20, 30});
    EXPECT_EQ(values->offset(), 2);
}
