// The window kernels and the exponential averages on every path a processor can take: sixteen,
// eight or four lanes, with or without the fused multiply-add. Each path must give the bits of the
// plain loops below, whichever the machine running the tests would choose by itself.

#include "IndicatorTestSupport.h"

#include "model/indicators/WindowKernels.h"
#include "model/indicators/complex/ATRIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"
#include "model/indicators/primitives/WEmaIndicator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::test;

namespace {

struct KernelPath
{
    const char* name;
    int lanes;
    bool fusedMultiplyAdd;
    // What the processor needs for the lanes; null for none. The fused multiply-add is asked for
    // and taken where the processor has it.
    const char* feature;
};

// A walk of prices in cents with flat stretches (windows of equal values spread exactly 0) and
// repeated values (the first of equal extremes), long enough for several blocks of every width
// and a tail of single windows after them.
std::vector<float> walk()
{
    std::vector<float> values;
    std::uint32_t state = 12345;
    float price = 100.0f;
    for (int i = 0; i < 397; ++i) {
        state = state * 1664525u + 1013904223u;
        const int step = static_cast<int>(state >> 24) % 41 - 20;
        if (i % 97 >= 60 && i % 97 < 85)
            values.push_back(values.back());
        else
            values.push_back(price += static_cast<float>(step) * 0.01f);
    }
    return values;
}

std::uint32_t bitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void expectSameBits(const std::vector<float>& expected, const std::vector<float>& actual, const std::string& what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(bitsOf(expected[i]), bitsOf(actual[i]))
            << what << ", window " << i << ": expected " << expected[i] << ", got " << actual[i];
}

// The plain loops: each window on its own, in index order, in single precision.
float plainSum(const float* v, int count)
{
    float sum = 0.0f;
    for (int k = 0; k < count; ++k)
        sum += v[k];
    return sum;
}

bool flat(const float* v, int count)
{
    for (int k = 1; k < count; ++k)
        if (v[k] != v[0])
            return false;
    return true;
}

float plainStdDev(const float* v, float mean, int count)
{
    if (flat(v, count))
        return 0.0f;
    float sum = 0.0f;
    for (int k = 0; k < count; ++k) {
        const float d = v[k] - mean;
        const float square = d * d;
        sum += square;
    }
    return std::sqrt(sum / static_cast<float>(count));
}

float plainMeanDeviation(const float* v, float mean, int count)
{
    if (flat(v, count))
        return 0.0f;
    float sum = 0.0f;
    for (int k = 0; k < count; ++k)
        sum += std::fabs(v[k] - mean);
    return sum / static_cast<float>(count);
}

float plainStepSum(const float* v, int count, float sign)
{
    float sum = 0.0f;
    for (int k = 0; k < count; ++k) {
        const float step = sign * (v[k + 1] - v[k]);
        sum += step > 0.0f ? step : 0.0f;
    }
    return sum;
}

float plainExtreme(const float* v, int count, bool lowest)
{
    float result = v[0];
    for (int k = 1; k < count; ++k)
        if (lowest ? v[k] < result : v[k] > result)
            result = v[k];
    return result;
}

// One value a window of count, from the plain loop given the window's first value.
std::vector<float> plainWindows(int windows, const std::function<float(int start)>& one)
{
    std::vector<float> out;
    for (int i = 0; i < windows; ++i)
        out.push_back(one(i));
    return out;
}

std::vector<float> valuesOf(const Indicator& indicator)
{
    std::vector<float> out;
    for (int i = 0; i < indicator.size(); ++i)
        out.push_back(indicator.at(i));
    return out;
}

class KernelPathsTest : public ::testing::TestWithParam<KernelPath>
{
protected:
    void SetUp() override
    {
        const KernelPath& path = GetParam();
        if (path.feature && !processorHas(path.feature))
            GTEST_SKIP() << "the processor has no " << path.feature;
        limitKernelPaths(path.lanes, path.fusedMultiplyAdd);
    }
    void TearDown() override { limitKernelPaths(16, true); }

    static bool processorHas(const std::string& feature)
    {
        return feature == "avx512f" ? __builtin_cpu_supports("avx512f") : __builtin_cpu_supports("avx");
    }
};

TEST_P(KernelPathsTest, TakesThePathAskedFor)
{
    EXPECT_EQ(GetParam().lanes, windowSumLanes());
    EXPECT_EQ(GetParam().fusedMultiplyAdd && __builtin_cpu_supports("fma"), hasFusedMultiplyAdd());
}

TEST_P(KernelPathsTest, WindowKernelsGiveThePlainLoopsBits)
{
    const std::vector<float> values = walk();
    const float* v = values.data();
    const int size = static_cast<int>(values.size());
    for (const int count : {1, 3, 14, 20}) {
        SCOPED_TRACE("windows of " + std::to_string(count));
        const int windows = size - count + 1;
        std::vector<float> out(static_cast<std::size_t>(windows));
        const auto check = [&](const char* what, const std::function<void(float*)>& kernel,
                               const std::function<float(int)>& plain) {
            kernel(out.data());
            expectSameBits(plainWindows(windows, plain), out, what);
        };
        check(
            "sums", [&](float* o) { windowSums(v, count, windows, o); }, [&](int i) { return plainSum(v + i, count); });
        check(
            "means", [&](float* o) { windowMeans(v, count, windows, o); },
            [&](int i) { return plainSum(v + i, count) / static_cast<float>(count); });
        check(
            "minima", [&](float* o) { windowMinima(v, count, windows, o); },
            [&](int i) { return plainExtreme(v + i, count, true); });
        check(
            "maxima", [&](float* o) { windowMaxima(v, count, windows, o); },
            [&](int i) { return plainExtreme(v + i, count, false); });
        std::vector<float> means(static_cast<std::size_t>(windows));
        for (int i = 0; i < windows; ++i)
            means[static_cast<std::size_t>(i)] = plainSum(v + i, count) / static_cast<float>(count);
        check(
            "standard deviations", [&](float* o) { windowStdDevs(v, means.data(), count, windows, o); },
            [&](int i) { return plainStdDev(v + i, means[static_cast<std::size_t>(i)], count); });
        check(
            "mean deviations", [&](float* o) { windowMeanDeviations(v, means.data(), count, windows, o); },
            [&](int i) { return plainMeanDeviation(v + i, means[static_cast<std::size_t>(i)], count); });
        // The steps of a window of count steps reach one value further.
        const int stepWindows = windows - 1;
        out.resize(static_cast<std::size_t>(stepWindows));
        const auto checkSteps = [&](const char* what, void (*kernel)(const float*, int, int, float*), float sign) {
            kernel(v, count, stepWindows, out.data());
            expectSameBits(plainWindows(stepWindows, [&](int i) { return plainStepSum(v + i, count, sign); }), out,
                           what);
        };
        checkSteps("rises", windowSumsUp, 1.0f);
        checkSteps("falls", windowSumsDown, -1.0f);
    }
}

// The Bollinger bands written as the deviations are found: the walk, and the same walk moved down
// to a lowest price of 0.01, where the windows near the bottom would put the lower band below 0.
TEST_P(KernelPathsTest, DeviationBandsGiveThePlainLoopsBits)
{
    const std::vector<float> walked = walk();
    const float lowest = *std::min_element(walked.begin(), walked.end());
    std::vector<float> low;
    for (float value : walked)
        low.push_back(value - lowest + 0.01f);
    int floored = 0;
    for (const std::vector<float>* values : {&walked, static_cast<const std::vector<float>*>(&low)}) {
        const float* v = values->data();
        const int size = static_cast<int>(values->size());
        for (const int count : {1, 3, 20}) {
            SCOPED_TRACE("windows of " + std::to_string(count) + (values == &low ? ", low" : ""));
            const int windows = size - count + 1;
            std::vector<float> means, deviations, upper, lower;
            for (int i = 0; i < windows; ++i) {
                const float mean = plainSum(v + i, count) / static_cast<float>(count);
                const float deviation = plainStdDev(v + i, mean, count);
                const float twoDeviations = deviation + deviation;
                means.push_back(mean);
                deviations.push_back(deviation);
                upper.push_back(mean + twoDeviations);
                lower.push_back(mean > twoDeviations ? mean - twoDeviations : 0.005f);
                floored += mean > twoDeviations ? 0 : 1;
            }
            const std::size_t n = static_cast<std::size_t>(windows);
            std::vector<float> outDeviations(n), outUpper(n), outLower(n);
            windowDeviationBands(v, means.data(), count, windows, outDeviations.data(), outUpper.data(),
                                 outLower.data());
            expectSameBits(deviations, outDeviations, "deviations");
            expectSameBits(upper, outUpper, "upper band");
            expectSameBits(lower, outLower, "lower band");
            // Either band alone is the same bits.
            std::vector<float> lowerAlone(n);
            windowDeviationBands(v, means.data(), count, windows, outDeviations.data(), nullptr, lowerAlone.data());
            expectSameBits(lower, lowerAlone, "lower band alone");
            std::vector<float> upperAlone(n);
            windowDeviationBands(v, means.data(), count, windows, outDeviations.data(), upperAlone.data(), nullptr);
            expectSameBits(upper, upperAlone, "upper band alone");
        }
    }
    // The low walk reaches the floor of the lower band.
    EXPECT_GT(floored, 0);
}

// Both averages seed with the mean of the first period and then blend each value into the one
// before it; both products of floats are exact in double precision, so their sum rounded to double
// and then to float is the same bits whether the processor fuses the multiply and the add or not.
TEST_P(KernelPathsTest, ExponentialAveragesGiveThePlainChainsBits)
{
    const std::vector<float> values = walk();
    for (const int period : {2, 14, 20}) {
        SCOPED_TRACE("period " + std::to_string(period));
        const int n = static_cast<int>(values.size()) - period + 1;
        const float seed = plainSum(values.data(), period) / static_cast<float>(period);

        const float alpha = 2.0f / (static_cast<float>(period) + 1.0f);
        const float beta = 1.0f - alpha;
        std::vector<float> ema{seed};
        for (int k = 1; k < n; ++k)
            ema.push_back(static_cast<float>(static_cast<double>(values[period + k - 1]) * alpha
                                             + static_cast<double>(ema.back()) * beta));
        expectSameBits(ema, valuesOf(*makeEmaIndicator(series(values), static_cast<float>(period))), "EMA");

        const float r = (static_cast<float>(period) - 1.0f) / static_cast<float>(period);
        const float w = 1.0f / static_cast<float>(period);
        std::vector<float> wema{seed};
        for (int k = 1; k < n; ++k) {
            const float fresh = values[period + k - 1] * w;
            wema.push_back(static_cast<float>(fresh + static_cast<double>(wema.back()) * r));
        }
        expectSameBits(wema, valuesOf(*makeWEmaIndicator(series(values), static_cast<float>(period))), "WEMA");
    }
}

// The average true range takes each bar's range from the prices inside its chain of blends: on
// every path its values must be those of the ranges written out first and then averaged as Wilder
// does, with bars that gap up, gap down and stay within the close before them, and flat stretches.
TEST_P(KernelPathsTest, AverageTrueRangeGivesThePlainChainsBits)
{
    const std::vector<float> closes = walk();
    std::vector<Bar> bars;
    for (std::size_t i = 0; i < 300; ++i) {
        const float spread = static_cast<float>(i % 5) * 0.02f;
        bars.push_back({closes[i], closes[i] + spread, closes[i] - spread * 0.5f, closes[i], 1000.0f});
    }
    const QuotationDataPtr data = quotations(bars);
    std::vector<float> ranges;
    int gapsUp = 0;
    int gapsDown = 0;
    for (int bar = 1; bar < data->size(); ++bar) {
        const float high = data->high(bar);
        const float low = data->low(bar);
        const float before = data->close(bar - 1);
        gapsUp += low > before;
        gapsDown += high < before;
        ranges.push_back(std::max({high - low, high - before, before - low}));
    }
    // Each of the three ways of taking the range occurs.
    ASSERT_GT(gapsUp, 10);
    ASSERT_GT(gapsDown, 10);
    for (const int period : {1, 2, 14, 20}) {
        SCOPED_TRACE("period " + std::to_string(period));
        const float r = (static_cast<float>(period) - 1.0f) / static_cast<float>(period);
        const float w = 1.0f / static_cast<float>(period);
        std::vector<float> expected{plainSum(ranges.data(), period) / static_cast<float>(period)};
        for (std::size_t k = static_cast<std::size_t>(period); k < ranges.size(); ++k)
            expected.push_back(static_cast<float>(ranges[k] * w + static_cast<double>(expected.back()) * r));
        const auto atr = makeATRIndicator(data, static_cast<float>(period));
        expectSameBits(expected, valuesOf(*atr), "ATR");
        // The first value belongs to the last bar of the first window of ranges.
        EXPECT_EQ(period, atr->offset());
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, KernelPathsTest,
                         ::testing::Values(KernelPath{"SixteenLanesFused", 16, true, "avx512f"},
                                           KernelPath{"EightLanesFused", 8, true, "avx"},
                                           KernelPath{"FourLanesFused", 4, true, nullptr},
                                           KernelPath{"EightLanesUnfused", 8, false, "avx"},
                                           KernelPath{"FourLanesUnfused", 4, false, nullptr}),
                         [](const ::testing::TestParamInfo<KernelPath>& info) { return std::string(info.param.name); });

} // namespace
