#include "controller/candlesticks_patterns/Pattern.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Dazorez::CandlesticksPatterns;
using Dazorez::IndicatorSearch::QueryMatch;

namespace {

class TwoBarPattern : public Pattern
{
public:
    int barCount() const override { return 2; }
    int kind() const override { return Bullish; }
    bool matchesAt(const std::shared_ptr<Dazorez::QuotationData>&, int) const override { return false; }
};

} // namespace

TEST(MatchResultTest, MatchAtGivesTheFirstAddedMatchCoveringTheBar)
{
    const auto first = std::make_shared<TwoBarPattern>();
    const auto second = std::make_shared<TwoBarPattern>();
    MatchResult result;
    result.add(QueryMatch{2, 5, first});
    result.add(QueryMatch()); // the empty match is not a match
    MatchResult later;
    later.add(QueryMatch{4, 7, second});
    result.add(later);
    ASSERT_EQ(result.size(), 2u);

    const struct
    {
        int bar, first, end;
        const Pattern* pattern;
    } cases[] = {
        {1, -1, -1, nullptr}, {2, 2, 5, first.get()}, {4, 2, 5, first.get()},
        {5, 4, 7, second.get()}, {6, 4, 7, second.get()}, {7, -1, -1, nullptr}, {-1, -1, -1, nullptr},
    };
    for (const auto& c : cases) {
        const QueryMatch match = result.matchAt(c.bar);
        EXPECT_EQ(match.first, c.first) << c.bar;
        EXPECT_EQ(match.end, c.end) << c.bar;
        EXPECT_EQ(match.matcher.get(), c.pattern) << c.bar;
    }
    EXPECT_EQ(result.at(1).first, 4);
    EXPECT_THROW(result.at(2), std::logic_error);
}
