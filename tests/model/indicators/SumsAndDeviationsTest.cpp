#include "IndicatorTestSupport.h"

#include "model/indicators/primitives/EmaIndicator.h"
#include <cmath>
#include "model/indicators/primitives/MeanDeviationIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"
#include "model/indicators/primitives/StandardDeviationIndicator.h"
#include "model/indicators/primitives/SumDownIndicator.h"
#include "model/indicators/primitives/SumIndicator.h"
#include "model/indicators/primitives/SumUpIndicator.h"

using namespace Dazorez;
using namespace Dazorez::test;

TEST(SumIndicatorTest, SumsTheLastPeriodValues)
{
    struct Case
    {
        std::vector<float> input;
        int inputOffset;
        float period;
        std::vector<float> expected;
        int offset;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6}, 0, 3, {6, 9, 12, 15}, 2},
        {{4, -1, 2.5f}, 2, 1, {4, -1, 2.5f}, 2},
        {{1, 2}, 0, 2, {3}, 1},
        {{1, 2}, 0, 3, {}, 2},
        {{}, 0, 1, {}, 0},
        {{1, 2, 3}, 0, 0, {}, 3},
    };
    for (const Case& c : cases) {
        auto sum = makeSumIndicator(series(c.input, c.inputOffset), c.period);
        expectValues(*sum, c.expected);
        EXPECT_EQ(sum->offset(), c.offset);
    }
}

TEST(SumIndicatorTest, RecomputesItsSourceWhenTheOwnersParameterChanges)
{
    IndicatorParamList owner;
    owner.add(IndicatorParam(5.0f));
    std::vector<float> values;
    for (int i = 0; i < 12; ++i)
        values.push_back(static_cast<float>(i % 4));
    auto ema = makeEmaIndicator(series(values), IndicatorParamPlaceholder(&owner, 0));
    auto sum = makeSumIndicator(ema, 3);
    EXPECT_EQ(sum->getParam(0).value(), 5);
    EXPECT_EQ(sum->getParam(1).value(), 3);
    EXPECT_EQ(sum->size(), 6);

    owner.at(0) = IndicatorParam(2.0f);
    sum->calculate(false);
    EXPECT_EQ(ema->size(), 11);
    ASSERT_EQ(sum->size(), 9);
    EXPECT_EQ(sum->at(0), ema->at(0) + ema->at(1) + ema->at(2));
    EXPECT_EQ(sum->offset(), 1 + 2);
}

TEST(StepSumTest, RisesAndFallsOfTheClose)
{
    auto quotes = closes({1, 3, 2, 2, 5}); // steps +2, -1, 0, +3
    struct Case
    {
        bool up;
        float period;
        std::vector<float> expected;
        int offset;
    } cases[] = {
        {true, 2, {2, 0, 3}, 2},
        {false, 2, {1, 1, 0}, 2},
        {true, 1, {2, 0, 0, 3}, 1},
        {false, 1, {0, 1, 0, 0}, 1},
        {true, 4, {5}, 4},
        {false, 5, {}, 5},
        {true, 0, {}, 5},
    };
    for (const Case& c : cases) {
        IndicatorPtr sum = c.up ? IndicatorPtr(makeSumUpIndicator(quotes, c.period))
                                : IndicatorPtr(makeSumDownIndicator(quotes, c.period));
        expectValues(*sum, c.expected);
        EXPECT_EQ(sum->offset(), c.offset);
    }
    EXPECT_EQ(makeSumUpIndicator(closes({4, 4, 4, 4}), 2)->at(1), 0);
    EXPECT_EQ(makeSumDownIndicator(closes({4, 4, 4, 4}), 2)->at(1), 0);
    expectValues(*makeSumDownIndicator(closes({1, 2, 3, 4}), 2), {0, 0});
    EXPECT_EQ(makeSumUpIndicator(closes({}), 1)->size(), 0);
    EXPECT_EQ(makeSumUpIndicator(closes({1}), 1)->size(), 0);
    EXPECT_THROW(makeSumUpIndicator(QuotationDataPtr(), 1), std::logic_error);
}

TEST(DeviationTest, SpreadAroundTheSimpleAverage)
{
    auto values = series({2, 4, 4, 4, 5, 5, 7, 9});
    auto mean = makeSmaIndicator(values, 8);
    expectValues(*makeStandardDeviationIndicator(values, mean, 8), {2});
    expectValues(*makeMeanDeviationIndicator(values, mean, 8), {1.5f});

    auto itself = makeSmaIndicator(values, 1);
    expectValues(*makeStandardDeviationIndicator(values, itself, 1), std::vector<float>(8, 0.0f));
    expectValues(*makeMeanDeviationIndicator(values, itself, 1), std::vector<float>(8, 0.0f));

    auto three = series({1, 2, 6, 1});
    auto mean3 = makeSmaIndicator(three, 3); // 3, 3
    auto meanDeviation = makeMeanDeviationIndicator(three, mean3, 3);
    expectValues(*meanDeviation, {(2.0f + 1 + 3) / 3, (1.0f + 3 + 2) / 3});
    EXPECT_EQ(meanDeviation->offset(), 2);
    auto deviation = makeStandardDeviationIndicator(three, mean3, 3);
    EXPECT_NEAR(deviation->at(0), std::sqrt(14.0 / 3), 1e-6);

    // A longer period than the series: both empty, and still consistent.
    auto tooLong = makeSmaIndicator(three, 5);
    EXPECT_EQ(makeStandardDeviationIndicator(three, tooLong, 5)->size(), 0);
}

TEST(DeviationTest, MeanSeriesOfAnotherLengthIsAContractViolation)
{
    auto values = series({1, 2, 3, 4});
    auto wrong = makeSmaIndicator(values, 2);
    try {
        makeStandardDeviationIndicator(values, wrong, 3);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("data2 should be sma of data1"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("model/indicators/primitives/StandardDeviationIndicator"),
                  std::string::npos);
    }
    EXPECT_THROW(makeMeanDeviationIndicator(values, wrong, 3), std::logic_error);
    EXPECT_THROW(makeMeanDeviationIndicator(DataSourcePtr(), wrong, 3), std::logic_error);
    EXPECT_THROW(makeMeanDeviationIndicator(values, DataSourcePtr(), 3), std::logic_error);
}
