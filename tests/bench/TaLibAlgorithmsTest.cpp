#include "bench/support/TaLibAlgorithms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Dazorez {
namespace Testing {
namespace {

// The baselines the indicator benchmark compares against, on series short enough to work by hand:
// each expected value below is an exact fraction of the published definitions (Wilder's smoothing
// seeded with plain means, the exponential averages seeded with the mean of their first window, the
// deviation from the running sums), worked out with rational numbers apart from the code. The
// closes are exact in float, so the double results may differ from the fractions only in rounding.
const double kTolerance = 1e-9;

void expectSeries(const std::vector<double>& expected, const double* actual, const std::string& what)
{
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], kTolerance) << what << " value " << i;
}

// RSI(3): the first value at bar 3 from the mean gain and loss of the first three changes, then
// (average * 2 + change) / 3 for each; 0 when nothing moved, 100 without a loss.
TEST(TaLibAlgorithmsTest, RsiByHand)
{
    struct Case
    {
        const char* name;
        std::vector<float> closes;
        std::vector<double> expected;
    } cases[] = {
        // Changes +1, -0.5, +1.5 | -1, +0.5, +1.5, 0: gains 5/6 and losses 1/6 first, then 5/9 and
        // 4/9, 29/54 and 16/54, 139/162 and 32/162, 278/486 and 64/486.
        {"up and down",
         {1, 2, 1.5f, 3, 2, 2.5f, 4, 4},
         {250.0 / 3, 500.0 / 9, 580.0 / 9, 13900.0 / 171, 13900.0 / 171}},
        {"flat", {5, 5, 5, 5, 5}, {0, 0}},
        {"rising", {1, 2, 3, 4, 5}, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int bars = static_cast<int>(c.closes.size());
        ASSERT_EQ(bars - DzBench::TaLib::rsiLookback(3), static_cast<int>(c.expected.size()));
        std::vector<double> out(bars, -1.0);
        DzBench::TaLib::rsi(c.closes.data(), bars, 3, out.data());
        expectSeries(c.expected, out.data(), "RSI");
    }
}

// MACD(2, 3, 2) over 1, 2, 3, 5, 4, 6, 7: both averages seeded at bar 2, the slow one (k = 1/2) with
// the mean of bars 0-2 (2), the fast one (k = 2/3) with the mean of bars 1-2 (5/2): differences 1/2,
// 2/3, 11/36, 103/216, 665/1296; the signal (k = 2/3) seeded at bar 3 with 7/12; every output from
// bar 3 on.
TEST(TaLibAlgorithmsTest, MacdByHand)
{
    const std::vector<float> closes = {1, 2, 3, 5, 4, 6, 7};
    const int bars = static_cast<int>(closes.size());
    ASSERT_EQ(DzBench::TaLib::macdLookback(3, 2), 3);
    std::vector<double> scratch(2 * bars), line(bars), signal(bars), histogram(bars);
    DzBench::TaLib::macd(closes.data(), bars, 2, 3, 2, scratch.data(), line.data(), signal.data(), histogram.data());
    const std::vector<double> expectedLine = {2.0 / 3, 11.0 / 36, 103.0 / 216, 665.0 / 1296};
    const std::vector<double> expectedSignal = {7.0 / 12, 43.0 / 108, 73.0 / 162, 319.0 / 648};
    std::vector<double> expectedHistogram;
    for (std::size_t i = 0; i < expectedLine.size(); ++i)
        expectedHistogram.push_back(expectedLine[i] - expectedSignal[i]);
    expectSeries(expectedLine, line.data(), "line");
    expectSeries(expectedSignal, signal.data(), "signal");
    expectSeries(expectedHistogram, histogram.data(), "histogram");
}

// Bollinger(3, 2) over 1, 2, 4, 4, 4, 7: averages 7/3, 10/3, 4, 5; the mean square less the squared
// average 14/9, 8/9, 0, 2; bands two deviations either side, none where the spread is 0.
TEST(TaLibAlgorithmsTest, BollingerByHand)
{
    const std::vector<float> closes = {1, 2, 4, 4, 4, 7};
    const int bars = static_cast<int>(closes.size());
    ASSERT_EQ(DzBench::TaLib::bollingerLookback(3), 2);
    std::vector<double> upper(bars), middle(bars), lower(bars);
    DzBench::TaLib::bollinger(closes.data(), bars, 3, 2.0, upper.data(), middle.data(), lower.data());
    const std::vector<double> averages = {7.0 / 3, 10.0 / 3, 4, 5};
    const std::vector<double> deviations = {std::sqrt(14.0 / 9), std::sqrt(8.0 / 9), 0, std::sqrt(2.0)};
    std::vector<double> expectedUpper, expectedLower;
    for (std::size_t i = 0; i < averages.size(); ++i) {
        expectedUpper.push_back(averages[i] + 2 * deviations[i]);
        expectedLower.push_back(averages[i] - 2 * deviations[i]);
    }
    expectSeries(averages, middle.data(), "middle");
    expectSeries(expectedUpper, upper.data(), "upper");
    expectSeries(expectedLower, lower.data(), "lower");
}

} // namespace
} // namespace Testing
} // namespace Dazorez
