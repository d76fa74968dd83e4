// Where the price chart puts a label that would cover another label or a news icon.

#include "view/charts/LabelLayout.h"

#include "LabelOverlaps.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Dazorez::Charts;

namespace {

TEST(LabelLayout, ALabelTriesTheOtherSideOfItsLineThenStepsLeftAlongIt)
{
    // A 40 x 12 label at x 100, 16 pixels across the line, no farther left than x 20: steps of
    // 40 + 6 pixels reach x 54; x 8 would pass the line's start. Never away from the line.
    const std::vector<QRect> candidates = LabelLayout::alongLine(QRect(100, 50, 40, 12), 16, 20);
    const std::vector<QRect> expected = {QRect(100, 50, 40, 12), QRect(100, 66, 40, 12), QRect(54, 50, 40, 12),
                                         QRect(54, 66, 40, 12)};
    EXPECT_EQ(expected, candidates);
    // A line too short for a step keeps its two places.
    const std::vector<QRect> shortLine = LabelLayout::alongLine(QRect(100, 50, 40, 12), 16, 90);
    EXPECT_EQ((std::vector<QRect>{QRect(100, 50, 40, 12), QRect(100, 66, 40, 12)}), shortLine);
}

TEST(LabelLayout, BeyondALinesEndCentredOnItThenAboveAndBelowInTurn)
{
    // A 60 x 13 label beyond the end x 139 of the line at y 50: 16 pixels on, at x 155, its top at
    // 50 - 6; then 15 pixels up and down. Leftwards from the start x 100: x 100 - 16 - 60 = 24.
    const std::vector<QRect> right = LabelLayout::beyondEnd(QSize(60, 13), 50, 139, true);
    ASSERT_EQ(1u + 2 * LabelLayout::StackedPlaces, right.size());
    EXPECT_EQ(QRect(155, 44, 60, 13), right[0]);
    EXPECT_EQ(QRect(155, 29, 60, 13), right[1]);
    EXPECT_EQ(QRect(155, 59, 60, 13), right[2]);
    EXPECT_EQ(QRect(155, -16, 60, 13), right[7]);
    EXPECT_EQ(QRect(24, 44, 60, 13), LabelLayout::beyondEnd(QSize(60, 13), 50, 100, false)[0]);
}

// The labels of a level line (60 x 13 above its right end, 14 pixels to below it) on the line
// from x 100 to x 400: each stands above (bottom y - 1) or below (top y + 1) its own level,
// never over another label or an icon.
struct Level
{
    int y;
    QRect expected;
};

void placeLevels(LabelLayout& layout, const std::vector<Level>& levels, int from, int to, const QRect& area)
{
    for (const Level& level : levels) {
        const QRect preferred(to - 59, level.y - 13, 60, 13);
        const QLine line(from, level.y, to, level.y);
        const QRect placed = layout.placeAtLevel(preferred, 14, line, area);
        EXPECT_EQ(level.expected, placed) << "level at y " << level.y;
        if (!placed.isNull() && !LabelLayout::needsLeader(placed, line))
            EXPECT_TRUE(placed.bottom() == level.y - 1 || placed.top() == level.y + 1) << "level at y " << level.y;
    }
    const std::vector<QRect>& taken = layout.taken();
    Dazorez::test::expectNoneOverlap(taken);
}

TEST(LabelLayout, CloseLevelsKeepTheirLabelsBesideTheirOwnLines)
{
    const QRect area(0, 0, 600, 300);
    {
        // Levels 6 pixels apart: above, below, then one label width and 6 to the left (x 275).
        LabelLayout layout;
        placeLevels(layout,
                    {{100, QRect(341, 87, 60, 13)},
                     {106, QRect(341, 107, 60, 13)},
                     {112, QRect(275, 99, 60, 13)},
                     {118, QRect(275, 119, 60, 13)}},
                    100, 400, area);
    }
    {
        // A news icon over the first level's right end (x 360 … 375, y 84 … 99) and a horizontal
        // line's label taken on the third level: each level label finds another place by its line.
        LabelLayout layout;
        layout.take(QRect(360, 84, 16, 16));
        layout.take(QRect(200, 99, 60, 13));
        placeLevels(layout,
                    {{100, QRect(341, 101, 60, 13)},
                     {106, QRect(275, 93, 60, 13)},
                     {112, QRect(275, 113, 60, 13)},
                     {118, QRect(341, 119, 60, 13)}},
                    100, 400, area);
    }
}

TEST(LabelLayout, ALevelWithoutRoomAlongItsLineGetsAPlaceBeyondItsEnd)
{
    {
        // A line from x 300 to 400 has room for one place above and one below its right end;
        // the third level 4 pixels on stands beyond the right end, centred on its level.
        LabelLayout layout;
        placeLevels(layout,
                    {{100, QRect(341, 87, 60, 13)}, {104, QRect(341, 105, 60, 13)}, {108, QRect(416, 102, 60, 13)}},
                    300, 400, QRect(0, 0, 600, 300));
        EXPECT_TRUE(LabelLayout::needsLeader(QRect(416, 102, 60, 13), QLine(300, 108, 400, 108)));
        EXPECT_FALSE(LabelLayout::needsLeader(QRect(341, 105, 60, 13), QLine(300, 104, 400, 104)));
    }
    {
        // A line 40 pixels long, shorter than its label: beyond its end at once. The next level
        // 4 pixels lower: centred (top 48) and one place up (top 33) still meet the first label,
        // one place down (top 63) is free.
        LabelLayout layout;
        placeLevels(layout, {{50, QRect(155, 44, 60, 13)}, {54, QRect(155, 63, 60, 13)}}, 100, 139,
                    QRect(0, 0, 600, 300));
    }
    {
        // Beyond the right end is off the chart: beyond the left end (x 100 - 16 - 60).
        LabelLayout layout;
        placeLevels(layout, {{50, QRect(24, 44, 60, 13)}}, 100, 139, QRect(0, 0, 180, 300));
    }
    {
        // No room anywhere: the label is left out and takes nothing.
        LabelLayout layout;
        placeLevels(layout, {{50, QRect()}}, 100, 139, QRect(50, 0, 150, 300));
        EXPECT_TRUE(layout.taken().empty());
    }
}

TEST(LabelLayout, EachLabelTakesTheFirstPlaceNothingDrawnBeforeItCovers)
{
    LabelLayout layout;
    const QRect icon(90, 45, 30, 10);
    layout.take(icon);
    const std::vector<QRect> candidates = LabelLayout::alongLine(QRect(100, 50, 40, 12), 16, 20);
    // Above the line the icon is in the way; below it is free.
    EXPECT_EQ(QRect(100, 66, 40, 12), layout.place(candidates));
    // The next label at the same place: the first label is below the line now, and the icon still
    // reaches x 93 of the place one step to the left.
    EXPECT_EQ(QRect(54, 66, 40, 12), layout.place(candidates));
    // With no free place a label stands where it wanted to.
    EXPECT_EQ(QRect(100, 50, 40, 12), layout.place({QRect(100, 50, 40, 12)}));
    EXPECT_EQ(4u, layout.taken().size());
    EXPECT_FALSE(layout.isFree(QRect(0, 0, 200, 100)));
    EXPECT_TRUE(layout.isFree(QRect(0, 0, 50, 40)));

    layout.clear();
    EXPECT_TRUE(layout.isFree(icon));
    EXPECT_EQ(QRect(), layout.place({}));
}

} // namespace
