#include "IndicatorTestSupport.h"

#include "model/indicators/operators/MaxIndicator.h"
#include "model/indicators/operators/OffsetIndicator.h"
#include "model/indicators/primitives/AmaIndicator.h"
#include "model/indicators/primitives/ConstIndicator.h"
#include "model/indicators/primitives/DmaIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"
#include "model/indicators/primitives/SumIndicator.h"
#include "model/indicators/primitives/WEmaIndicator.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace Dazorez;
using namespace Dazorez::test;

namespace {

typedef std::function<IndicatorPtr(DataSourcePtr, float)> AverageMaker;

struct AverageCase
{
    const char* name;
    AverageMaker make;
    std::vector<float> input;
    int inputOffset;
    float period;
    std::vector<float> expected;
    int expectedOffset;
};

AverageMaker sma = [](DataSourcePtr s, float p) { return makeSmaIndicator(s, p); };
AverageMaker ema = [](DataSourcePtr s, float p) { return makeEmaIndicator(s, p); };
AverageMaker wema = [](DataSourcePtr s, float p) { return makeWEmaIndicator(s, p); };
AverageMaker ama = [](DataSourcePtr s, float p) { return makeAmaIndicator(s, p); };

std::vector<float> range(int from, int to)
{
    std::vector<float> values;
    for (int v = from; v <= to; ++v)
        values.push_back(static_cast<float>(v));
    return values;
}

} // namespace

TEST(MovingAverageTest, HandComputedSeriesAndWarmUp)
{
    const std::vector<float> oneToSix = range(1, 6);
    const AverageCase cases[] = {
        {"sma 3", sma, oneToSix, 0, 3, {2, 3, 4, 5}, 2},
        {"sma 1 copies", sma, {4, -2, 7}, 5, 1, {4, -2, 7}, 5},
        {"sma whole series", sma, oneToSix, 0, 6, {3.5f}, 5},
        {"sma 2 fraction", sma, {1, 2, 2, 5}, 0, 2, {1.5f, 2, 3.5f}, 1},
        {"ema 3", ema, oneToSix, 0, 3, {2, 3, 4, 5}, 2},
        {"ema seed only", ema, {2, 4, 9}, 1, 3, {5}, 3},
        {"wema 2", wema, {2, 4, 8, 0}, 0, 2, {3, 5.5f, 2.75f}, 1},
        {"wema whole series", wema, {2, 4, 9}, 0, 3, {5}, 2},
        {"ama flat stays at the seed", ama, {5, 5, 5, 5}, 0, 2, {5, 5, 5}, 1},
        {"ama whole series is the last value", ama, {2, 4, 9}, 0, 3, {9}, 2},
    };
    for (const AverageCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto average = c.make(series(c.input, c.inputOffset), c.period);
        expectValues(*average, c.expected);
        EXPECT_EQ(average->offset(), c.expectedOffset);
    }
}

TEST(MovingAverageTest, PeriodLongerThanSeriesOrBelowOneGivesNothing)
{
    for (const AverageMaker& make : {sma, ema, wema, ama}) {
        auto tooLong = make(series({1, 2}, 3), 3);
        EXPECT_EQ(tooLong->size(), 0);
        EXPECT_EQ(tooLong->offset(), 5);
        for (float period : {0.0f, 0.5f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
            auto refused = make(series({1, 2, 3}), period);
            EXPECT_EQ(refused->size(), 0) << period;
        }
        EXPECT_EQ(make(series({}), 1)->size(), 0);
        expectValues(*make(series({7}), 1), {7});
        // A period set later the same way writes nothing either.
        auto average = make(series({1, 2, 3}), 2);
        average->setParam(0, -1.0f);
        EXPECT_EQ(average->size(), 0);
        average->setParam(0, 3.0f);
        EXPECT_EQ(average->size(), 1);
    }
}

TEST(MovingAverageTest, EmaWeightsComeFromTheUntruncatedParameter)
{
    std::vector<float> values = range(0, 9); // mean 4.5
    values.push_back(100);
    auto average = makeEmaIndicator(series(values), 10.5f);
    const float alpha = 2.0f / 11.5f;
    const float beta = 1.0f - alpha;
    expectValues(*average, {4.5f, static_cast<float>(100.0 * alpha + 4.5 * beta)});
    EXPECT_NE(average->at(1), static_cast<float>(100.0 * (2.0f / 11.0f) + 4.5 * (1.0f - 2.0f / 11.0f)));
}

TEST(MovingAverageTest, NotANumberStopsTheEmaButNotTheWema)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto input = series({1, 1, nan, 4});
    auto exponential = makeEmaIndicator(input, 2);
    const float alpha = 2.0f / 3.0f;
    expectValues(*exponential, {1, 0, static_cast<float>(4.0 * alpha)});

    auto wilder = makeWEmaIndicator(input, 2);
    EXPECT_EQ(wilder->at(0), 1);
    EXPECT_TRUE(std::isnan(wilder->at(1)));
    EXPECT_TRUE(std::isnan(wilder->at(2)));
}

// The averages of one reference: the seed summed in order, each later value both products in
// double precision, summed and rounded to float once.
std::vector<float> referenceEma(const std::vector<float>& values, int period)
{
    float sum = 0.0f;
    for (int i = 0; i < period; ++i)
        sum += values[i];
    std::vector<float> out{sum / static_cast<float>(period)};
    const float alpha = 2.0f / (static_cast<float>(period) + 1.0f);
    const float beta = 1.0f - alpha;
    for (std::size_t i = period; i < values.size(); ++i) {
        const float blended = static_cast<float>(static_cast<double>(values[i]) * alpha + static_cast<double>(out.back()) * beta);
        out.push_back(std::isnan(blended) ? 0.0f : blended);
    }
    return out;
}

void expectBits(const DataSource& source, const std::vector<float>& expected)
{
    ASSERT_EQ(valuesOf(source).size(), expected.size());
    for (int i = 0; i < source.size(); ++i)
        EXPECT_EQ(source.at(i), expected[i]) << "at index " << i;
}

// An infinity is carried on as one; a not-a-number arises only where two of opposite signs meet,
// and from there the average starts again from 0.
TEST(MovingAverageTest, InfinitiesAreCarriedUntilTwoOfOppositeSignsMeet)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float alpha = 2.0f / 3.0f;
    expectBits(*makeEmaIndicator(series({1, 1, inf, 4}), 2), {1, inf, inf});
    expectBits(*makeEmaIndicator(series({1, 1, inf, -inf, 5}), 2), {1, inf, 0, static_cast<float>(5.0 * alpha)});
}

TEST(MovingAverageTest, TwoAveragesComputedTogetherEachHaveTheirOwnValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> wavy;
    for (int i = 0; i < 60; ++i)
        wavy.push_back(100.0f + 0.37f * static_cast<float>((i * 37) % 23) - 0.11f * static_cast<float>(i % 7));
    std::vector<float> shorter(wavy.begin() + 10, wavy.begin() + 41);
    std::vector<float> withGap = shorter;
    withGap[12] = nan;
    const struct
    {
        const char* name;
        std::vector<float> first;
        int firstPeriod;
        std::vector<float> second;
        int secondPeriod;
    } cases[] = {
        {"one series, two periods", wavy, 12, wavy, 26},
        {"the second ends first", wavy, 3, shorter, 9},
        {"the first ends first", shorter, 14, wavy, 5},
        {"a gap in one of them", wavy, 4, withGap, 6},
        {"one too short for its period", wavy, 4, {1, 2}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = std::make_shared<EmaIndicator>(series(c.first), c.firstPeriod, EmaIndicator::Deferred());
        auto second = std::make_shared<EmaIndicator>(series(c.second), c.secondPeriod, EmaIndicator::Deferred());
        EXPECT_EQ(first->size(), 0);
        EmaIndicator::calculateTogether(*first, *second);
        expectBits(*first, referenceEma(c.first, c.firstPeriod));
        if (static_cast<int>(c.second.size()) < c.secondPeriod)
            EXPECT_EQ(second->size(), 0);
        else
            expectBits(*second, referenceEma(c.second, c.secondPeriod));
        // Current: asked again they stay; a new period is taken by the one it belongs to.
        EmaIndicator::calculateTogether(*first, *second);
        expectBits(*first, referenceEma(c.first, c.firstPeriod));
        first->setParam(0, IndicatorParam(static_cast<float>(c.firstPeriod + 1)));
        EmaIndicator::calculateTogether(*first, *second);
        expectBits(*first, referenceEma(c.first, c.firstPeriod + 1));
    }
}

TEST(MovingAverageTest, AmaOnATrendUsesTheSlowConstant)
{
    auto average = makeAmaIndicator(series({1, 2, 3, 4, 5}), 2);
    // er = 1 on a straight line: c = 2/3 - 0.60215056, sc = c², rounded step by step.
    const float c = 0.6666667f - 1.0f * 0.60215056f;
    const float sc = c * c;
    float expected[4] = {2, 0, 0, 0};
    for (int k = 1; k < 4; ++k)
        expected[k] = static_cast<float>(static_cast<double>(k + 2) * sc + static_cast<double>(expected[k - 1]) * (1.0f - sc));
    expectValues(*average, {expected[0], expected[1], expected[2], expected[3]});
    EXPECT_NEAR(average->at(1), 2.0041623, 1e-6);
}

TEST(MovingAverageTest, AverageOverAnIndicatorCarriesItsParameters)
{
    IndicatorParamList owner;
    owner.add(IndicatorParam(2.0f));
    auto source = series(range(1, 8));
    auto inner = makeEmaIndicator(source, IndicatorParamPlaceholder(&owner, 0));
    auto outer = makeSmaIndicator(inner, 3.0f);
    EXPECT_EQ(outer->getParam(0).value(), 2.0f);
    EXPECT_EQ(outer->getParam(1).value(), 3.0f);
    EXPECT_THROW(outer->getParam(2), std::logic_error);
    EXPECT_EQ(outer->offset(), 1 + 2);

    // The owner's parameter changes: the outer average brings the inner one up to date first.
    owner.at(0) = IndicatorParam(4.0f);
    outer->calculate(false);
    EXPECT_EQ(inner->size(), 5);
    EXPECT_EQ(outer->size(), 3);
    EXPECT_EQ(outer->offset(), 3 + 2);
    EXPECT_EQ(outer->at(0), (inner->at(0) + inner->at(1) + inner->at(2)) / 3.0f);
}

TEST(DisplacedAverageTest, ShiftsTheViewWithoutCopying)
{
    auto closes = series(range(1, 100));
    auto average = makeSmaIndicator(closes, 10);
    auto later = makeDmaIndicator(average, 5, false);
    EXPECT_EQ(later->offset(), 14);
    EXPECT_EQ(later->size(), 91);
    EXPECT_EQ(later->at(0), average->at(0));
    EXPECT_EQ(makeDmaIndicator(average, 5, true)->size(), 86);

    auto earlier = makeDmaIndicator(average, -12, false);
    EXPECT_EQ(earlier->offset(), 0);
    EXPECT_EQ(earlier->size(), 88);
    EXPECT_EQ(earlier->at(0), average->at(3));
    EXPECT_EQ(earlier->at(87), average->at(90));
    EXPECT_THROW(earlier->at(88), std::logic_error);
    EXPECT_EQ(makeDmaIndicator(average, -200, false)->size(), 0);

    // Parameter 1 is the average's own period, parameter 0 only moves the view.
    EXPECT_EQ(later->getParam(1).value(), 10.0f);
    later->setParam(1, 20.0f);
    EXPECT_EQ(average->size(), 81);
    EXPECT_EQ(later->offset(), 24);
    EXPECT_EQ(later->at(0), average->at(0));
    later->setParam(0, 2.0f);
    EXPECT_EQ(later->offset(), 21);
    EXPECT_EQ(average->getParam(0).value(), 20.0f);
}

// The averages read their source as one array where it keeps its values side by side. Sources
// that answer otherwise must still give their own values: a view that drops leading values, a
// view of a view, a constant over a longer reference, an indicator's output.
TEST(MovingAverageTest, EverySourceKindIsReadAsItsOwnValues)
{
    const DataSourcePtr plain = series({1, 2, 3, 4, 5, 6});
    struct Case
    {
        const char* name;
        DataSourcePtr source;
        std::vector<float> sums; // period 2
        std::vector<float> maxima; // period 3
    } cases[] = {
        {"plain", plain, {3, 5, 7, 9, 11}, {3, 4, 5, 6}},
        // Shift -2 from bar 0: values 3 to 6.
        {"shifted", makeOffsetIndicator(plain, -2, true), {7, 9, 11}, {5, 6}},
        {"shifted twice", makeOffsetIndicator(makeOffsetIndicator(plain, -1, true), -1, true), {7, 9, 11}, {5, 6}},
        {"constant", makeConstIndicator(plain, 7.5f), {15, 15, 15, 15, 15}, {7.5f, 7.5f, 7.5f, 7.5f}},
        // The sums of two: 3, 5, 7, 9, 11.
        {"indicator output", makeSumIndicator(plain, 2), {8, 12, 16, 20}, {7, 9, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectValues(*makeSumIndicator(c.source, 2), c.sums);
        expectValues(*makeMaxIndicator(c.source, 3, 0), c.maxima);
    }
}
