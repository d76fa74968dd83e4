#include "IndicatorTestSupport.h"
#include "support/ContractViolation.h"

#include "model/indicators/Indicator.h"
#include "model/indicators/WindowKernels.h"
#include "model/indicators/operators/AbsIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::test;

namespace {

// A composite in the way the registered indicators build theirs: the output is a
// sub-indicator that reads the composite's period through a placeholder.
class SmoothedComposite : public Indicator
{
public:
    SmoothedComposite(DataSourcePtr data, float period)
    {
        _SourceData = data;
        addParam(IndicatorParam(period));
        _IndicatorData = makeSmaIndicator(data, IndicatorParamPlaceholder(&_Params, 0));
        calculate(false);
    }
    int offset() const override { return compositeOffset(); }
    const Indicator& output() const { return static_cast<const Indicator&>(*_IndicatorData); }
};

} // namespace

TEST(DataSourceTest, ChecksEveryIndexAndSize)
{
    DataSource values(3);
    values.setSize(2);
    EXPECT_EQ(values.size(), 2);
    EXPECT_EQ(values.capacity(), 3);
    EXPECT_EQ(values.offset(), 0);
    const std::string condition = "arg >= 0 && arg < _Size && \"Argument out of range\"";
    expectContractViolation([&] { values.at(2); }, condition, "model/indicators/DataSourceBasic");
    expectContractViolation([&] { values.at(-1); }, condition, "model/indicators/DataSourceBasic");
    // A size beyond the storage would let readers walk past it.
    EXPECT_THROW(values.setSize(4), std::logic_error);
    EXPECT_THROW(values.setSize(-1), std::logic_error);
    DataSource none(-5);
    EXPECT_EQ(none.size(), 0);
    EXPECT_EQ(none.capacity(), 0);
}

TEST(IndicatorParamTest, CopiesShareAndPlaceholdersFollowTheirEntry)
{
    IndicatorParamList owner;
    owner.add(IndicatorParam(14.0f));
    owner.add(IndicatorParam(3.0f));
    IndicatorParamPlaceholder follower(&owner, 0);
    IndicatorParamList reader;
    reader.add(follower); // stored as a plain parameter, still following entry 0
    IndicatorParamPlaceholder chained(&reader, 0);

    EXPECT_EQ(chained.value(), 14.0f);
    owner.at(0) = IndicatorParam(21.0f);
    EXPECT_EQ(follower.value(), 21.0f);
    EXPECT_EQ(reader.at(0).value(), 21.0f);
    EXPECT_EQ(chained.value(), 21.0f);

    IndicatorParam a(5.0f);
    IndicatorParam b = a;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != IndicatorParam(5.0f));
    EXPECT_TRUE(a != IndicatorParam(5.5f));
    // An index past the list is a contract violation, not a read of foreign memory.
    EXPECT_THROW(IndicatorParamPlaceholder(&owner, 2).value(), std::logic_error);
}

TEST(IndicatorTest, SetParamRecomputesOnlyOnAChangedValue)
{
    auto source = std::make_shared<DataSource>(4);
    for (int i = 0; i < 4; ++i)
        source->at(i) = static_cast<float>(i + 1); // 1 2 3 4
    auto sma = makeSmaIndicator(source, 2.0f);
    expectValues(*sma, {1.5f, 2.5f, 3.5f});

    source->at(0) = 9.0f; // values are never read again unless something recomputes
    sma->calculate(false);
    sma->setParam(0, IndicatorParam(2.0f));
    expectValues(*sma, {1.5f, 2.5f, 3.5f});

    sma->calculate(true);
    expectValues(*sma, {5.5f, 2.5f, 3.5f});
    sma->setParam(0, IndicatorParam(3.0f));
    expectValues(*sma, {14.0f / 3.0f, 3.0f}, 1e-6);
    EXPECT_EQ(sma->offset(), 2);

    expectContractViolation([&] { sma->setParam(1, 2.0f); },
                            "paramIdx >= 0 && paramIdx < _Params.size() && \"Param out of range\"",
                            "model/indicators/Indicator");
    EXPECT_THROW(sma->getParam(-1), std::logic_error);
    expectContractViolation([&] { sma->at(2); },
                            "arg >= 0 && arg < _IndicatorData->size() && \"Argument out of range\"",
                            "model/indicators/Indicator");
    EXPECT_FALSE(sma->hasSignal());
    EXPECT_FALSE(sma->hasSignal2());
    EXPECT_FALSE(sma->hasHistogram());
    EXPECT_EQ(sma->getSignalData(), nullptr);
}

TEST(IndicatorTest, NullSourceIsAContractViolation)
{
    expectContractViolation([] { makeSmaIndicator(DataSourcePtr(), 3.0f); }, "data && \"DataSource cannot be empty\"",
                            "model/indicators/primitives/SmaIndicator");
    expectContractViolation([] { makeAbsIndicator(DataSourcePtr()); }, "data && \"DataSource cannot be empty\"",
                            "model/indicators/operators/AbsIndicator");
}

TEST(IndicatorTest, CompositeFollowsItsParameterThroughPlaceholders)
{
    auto source = series({2, 4, 6, 8, 10});
    SmoothedComposite composite(source, 2.0f);
    expectValues(composite, {3, 5, 7, 9});
    EXPECT_EQ(composite.offset(), 1);

    composite.setParam(0, 4.0f);
    // The sub-indicator sees the new value at once and brought itself up to date.
    EXPECT_EQ(composite.output().getParam(0).value(), 4.0f);
    expectValues(composite, {5, 7});
    EXPECT_EQ(composite.offset(), 3);
}

TEST(IndicatorTest, EmptyOrShortSourceGivesEmptyOutput)
{
    auto empty = std::make_shared<DataSource>(0);
    auto sma = makeSmaIndicator(empty, 3.0f);
    EXPECT_EQ(sma->size(), 0);
    EXPECT_EQ(sma->offset(), 0);
    sma->calculate(false); // empty output counts as missing storage: allocated again, still empty
    EXPECT_EQ(sma->size(), 0);

    auto shortSeries = makeSmaIndicator(series({1, 2}, 4), 5.0f);
    EXPECT_EQ(shortSeries->size(), 0);
    EXPECT_EQ(shortSeries->offset(), 6); // source offset + source size
}

TEST(IndicatorTest, AbsGivesMagnitudesAtTheSourceOffset)
{
    auto abs = makeAbsIndicator(series({-1.5f, 2.0f, -0.0f, -7.25f}, 3));
    expectValues(*abs, {1.5f, 2.0f, 0.0f, 7.25f});
    EXPECT_EQ(abs->offset(), 3);
    EXPECT_EQ(makeAbsIndicator(series({}))->size(), 0);
}

TEST(WindowKernelsTest, SumsAndExtremes)
{
    auto s = series({3, 1, 4, 1, 5, 9, 2, 6});
    struct Case
    {
        const char* name;
        std::function<float()> kernel;
        float expected;
    } cases[] = {
        {"sum", [&] { return windowSum(s, 3, 2); }, 10},
        {"empty sum", [&] { return windowSum(s, 0, 2); }, 0},
        {"mean", [&] { return windowMean(s, 4, 0); }, 2.25f},
        {"mean of nothing", [&] { return windowMean(s, 0, 0); }, 0},
        {"min", [&] { return windowMin(s, 5, 1); }, 1},
        {"max", [&] { return windowMax(s, 5, 1); }, 9},
        {"min of one", [&] { return windowMin(s, 1, 5); }, 9},
        {"max of none", [&] { return windowMax(s, 0, 2); }, 4},
        {"rises", [&] { return windowSumUp(s, 4, 2); }, 8},
        {"falls", [&] { return windowSumDown(s, 4, 2); }, 10},
        {"std dev", [&] { return windowStdDev(series({2, 4, 4, 4, 5, 5, 7, 9}), 5, 8, 0); }, 2},
        {"mean deviation", [&] { return windowMeanDeviation(series({2, 4, 4, 4, 5, 5, 7, 9}), 5, 8, 0); }, 1.5f},
        {"efficiency ratio", [&] { return efficiencyRatio(s, 3, 4); }, 0.4f},
        {"efficiency of flat", [&] { return efficiencyRatio(series({5, 5, 5, 5}), 3, 3); }, 0},
        {"efficiency of no steps", [&] { return efficiencyRatio(s, 0, 4); }, 0},
        {"weighted sum", [] { return weightedSum(10, 20, 0.25f, 0.75f); }, 17.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.kernel(), c.expected, 1e-7) << c.name;
}

TEST(WindowKernelsTest, ExtremesKeepTheFirstOfEqualsAndIgnoreLaterNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(windowMax(series({1, nan, 3}), 3, 0), 3);
    EXPECT_TRUE(std::isnan(windowMax(series({nan, 5, 3}), 3, 0)));
    EXPECT_EQ(windowMin(series({2, nan, 1}), 3, 0), 1);
}

// The array kernels sum many windows side by side; each window must still come out exactly as
// one summed alone in index order, whether it falls in a full block of windows or in the rest.
TEST(WindowKernelsTest, ManyWindowsAtOnceMatchOneWindowAtATime)
{
    std::vector<float> values(200);
    unsigned state = 12345;
    for (float& v : values) {
        state = state * 1103515245u + 12345u;
        v = 20.0f + static_cast<float>((state >> 8) % 10000) / 137.0f;
    }
    // Flat stretches, where the deviations must be exactly 0.
    for (int i = 60; i < 90; ++i)
        values[i] = 42.125f;

    auto sumOf = [&](int start, int count, const std::function<float(float)>& term) {
        float sum = 0.0f;
        for (int k = 0; k < count; ++k)
            sum += term(values[start + k]);
        return sum;
    };
    auto flat = [&](int start, int count) {
        for (int k = 1; k < count; ++k)
            if (values[start + k] != values[start])
                return false;
        return true;
    };
    for (int count : {1, 2, 14, 20}) {
        for (int n : {1, 31, 32, 33, 64, 100, 150}) {
            ASSERT_LE(n + count, static_cast<int>(values.size()));
            std::vector<float> means(n), sums(n), deviations(n), meanDeviations(n), ups(n), downs(n);
            windowSums(values.data(), count, n, sums.data());
            windowMeans(values.data(), count, n, means.data());
            windowStdDevs(values.data(), means.data(), count, n, deviations.data());
            windowMeanDeviations(values.data(), means.data(), count, n, meanDeviations.data());
            windowSumsUp(values.data(), count, n, ups.data());
            windowSumsDown(values.data(), count, n, downs.data());
            for (int i = 0; i < n; ++i) {
                SCOPED_TRACE("count " + std::to_string(count) + ", window " + std::to_string(i) + " of " + std::to_string(n));
                const float sum = sumOf(i, count, [](float v) { return v; });
                const float mean = sum / count;
                EXPECT_EQ(sums[i], sum);
                EXPECT_EQ(means[i], mean);
                const float squares = sumOf(i, count, [&](float v) { return (v - mean) * (v - mean); });
                const float magnitudes = sumOf(i, count, [&](float v) { return std::fabs(v - mean); });
                EXPECT_EQ(deviations[i], flat(i, count) ? 0.0f : std::sqrt(squares / count));
                EXPECT_EQ(meanDeviations[i], flat(i, count) ? 0.0f : magnitudes / count);
                float up = 0.0f;
                float down = 0.0f;
                for (int k = 0; k < count; ++k) {
                    const float step = values[i + k + 1] - values[i + k];
                    up += step > 0.0f ? step : 0.0f;
                    down += -step > 0.0f ? -step : 0.0f;
                }
                EXPECT_EQ(ups[i], up);
                EXPECT_EQ(downs[i], down);
            }
        }
    }
}

// The minima and maxima of many windows at once keep what a scan of each window alone keeps: the
// first of equal values (+0 before -0 and the other way round, told apart by their bits), a
// not-a-number only where it opens the window, in full blocks of windows and in the rest alike.
TEST(WindowKernelsTest, ManyExtremesAtOnceMatchAScanOfEachWindow)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> values(200);
    unsigned state = 777;
    for (float& v : values) {
        state = state * 1103515245u + 12345u;
        v = static_cast<float>(static_cast<int>((state >> 8) % 41) - 20) / 4.0f;
    }
    values[3] = nan;
    values[40] = 0.0f;
    values[41] = -0.0f;
    values[70] = -0.0f;
    values[72] = 0.0f;
    values[120] = nan;
    for (int i = 150; i < 170; ++i)
        values[i] = -3.5f;

    auto bitsOf = [](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    };
    for (int count : {1, 2, 3, 14, 20}) {
        for (int n : {1, 15, 16, 17, 31, 32, 33, 64, 100, 150}) {
            ASSERT_LE(n + count, static_cast<int>(values.size()));
            std::vector<float> minima(n), maxima(n);
            windowMinima(values.data(), count, n, minima.data());
            windowMaxima(values.data(), count, n, maxima.data());
            for (int i = 0; i < n; ++i) {
                SCOPED_TRACE("count " + std::to_string(count) + ", window " + std::to_string(i) + " of " + std::to_string(n));
                float lowest = values[i];
                float highest = values[i];
                for (int k = 1; k < count; ++k) {
                    const float v = values[i + k];
                    if (v < lowest)
                        lowest = v;
                    if (v > highest)
                        highest = v;
                }
                EXPECT_EQ(bitsOf(minima[i]), bitsOf(lowest));
                EXPECT_EQ(bitsOf(maxima[i]), bitsOf(highest));
            }
        }
    }
    // Worked by hand: the first of the equal zeros stays, a later not-a-number is passed over.
    float out[2];
    const float zeros[] = {0.0f, -0.0f, -0.0f};
    windowMinima(zeros, 2, 2, out);
    EXPECT_FALSE(std::signbit(out[0]));
    EXPECT_TRUE(std::signbit(out[1]));
    const float withNan[] = {1.0f, nan, 3.0f, 2.0f};
    windowMaxima(withNan, 3, 2, out);
    EXPECT_EQ(out[0], 3.0f);
    EXPECT_TRUE(std::isnan(out[1]));
}

// The exponential averages skip their not-a-number check when this says every value is finite.
TEST(WindowKernelsTest, AllFiniteFindsAnInfinityOrNaNAnywhere)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const float largest = std::numeric_limits<float>::max();
    EXPECT_TRUE(allFinite(nullptr, 0));
    EXPECT_TRUE(allFinite(std::vector<float>{1, -0.0f, largest, -largest, 1e-45f}.data(), 5));
    for (float bad : {nan, -nan, infinity, -infinity}) {
        for (int at : {0, 3, 4, 36, 40}) {
            std::vector<float> values(41, 2.5f);
            values[at] = bad;
            EXPECT_FALSE(allFinite(values.data(), 41)) << bad << " at " << at;
            // Only the first n values count.
            EXPECT_EQ(allFinite(values.data(), at), true) << bad << " after " << at;
        }
    }
}
