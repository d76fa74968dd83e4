// The chart interval's one mapping to the workspace's texts, the stored codes and the tab names.

#include "view/charts/ChartInterval.h"

#include <gtest/gtest.h>

using namespace Dazorez::Charts;

namespace {

TEST(ChartInterval, EachIntervalHasItsWorkspaceTextCodeAndTabName)
{
    struct Case
    {
        ChartInterval interval;
        const char* text;
        int code;
        const char* tab;
    };
    // The texts and codes that stored workspaces and drawings already hold.
    const Case cases[] = {{ChartInterval::Day, "day", -1, "Dzień"},
                          {ChartInterval::Week, "week", -2, "Tydzień"},
                          {ChartInterval::Month, "month", -3, "Miesiąc"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, workspaceText(c.interval));
        EXPECT_EQ(c.code, intervalCode(c.interval));
        EXPECT_EQ(QString::fromUtf8(c.tab), intervalTabName(c.interval));
        const std::optional<ChartInterval> read = chartIntervalOfWorkspaceText(c.text);
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(c.interval, *read);
    }
}

TEST(ChartInterval, AnyOtherWorkspaceTextIsNoInterval)
{
    for (const char* text : {"", "Day", "days", " day", "-1", "year"})
        EXPECT_FALSE(chartIntervalOfWorkspaceText(text).has_value()) << '"' << text << '"';
}

} // namespace
