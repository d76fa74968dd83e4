#include "bench/support/BenchSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace Dazorez {
namespace Testing {
namespace {

// Two sides taken in turns: the one that goes first changes every round, and each round gives the
// measured side's seconds first whichever went first.
TEST(BenchmarkTurnsTest, TheSideThatGoesFirstChangesEveryRound)
{
    DzBench::Turns turns;
    std::string order;
    for (int round = 0; round < 4; ++round) {
        const std::pair<double, double> seconds = turns.take(
            [&] {
                order += 'M';
                return 3.0;
            },
            [&] {
                order += 'b';
                return 1.5;
            });
        EXPECT_EQ(seconds, std::make_pair(3.0, 1.5)) << "round " << round;
    }
    EXPECT_EQ(order, "MbbMMbbM");
}

// The verdict of rounds is the median of each round's own ratio, not the ratio of the medians: in
// these rounds the medians of the sides give 4 / 2 = 2, the rounds' own ratios 1, 3 and 4.
TEST(BenchmarkTurnsTest, RoundsAreJudgedByTheMedianOfTheirOwnRatios)
{
    DzBench::PairedRounds rounds;
    rounds.add(4.0, 4.0);
    rounds.add(3.0, 1.0);
    rounds.add(8.0, 2.0);
    EXPECT_DOUBLE_EQ(rounds.ratioMedian(), 3.0);
    EXPECT_DOUBLE_EQ(rounds.itemMedianMs(), 4000.0);
    EXPECT_DOUBLE_EQ(rounds.baseMedianMs(), 2000.0);
    // A round whose side took no time leaves no verdict.
    rounds.add(1.0, 0.0);
    EXPECT_TRUE(std::isnan(rounds.ratioMedian()));
    EXPECT_TRUE(std::isnan(DzBench::PairedRounds().ratioMedian()));
}

// The figures a verdict line gives of the rounds: their ratios 1, 3 and 4 have the median 3, the
// mean 8/3 and the standard deviation sqrt(14/3 / 2) = 1.5275, a spread of 50.9 % of the median.
TEST(BenchmarkTurnsTest, RoundsAreDescribedByTheirRatiosMedianRangeAndSpread)
{
    DzBench::PairedRounds rounds;
    rounds.add(4.0, 4.0);
    rounds.add(3.0, 1.0);
    rounds.add(8.0, 2.0);
    EXPECT_EQ(rounds.describeRatios(), "3.000 (median of 3, 1.000-4.000, spread 50.9%)");
    rounds.add(1.0, 0.0);
    EXPECT_EQ(rounds.describeRatios(), "-");
    EXPECT_EQ(DzBench::PairedRounds().describeRatios(), "-");
}

} // namespace
} // namespace Testing
} // namespace Dazorez
