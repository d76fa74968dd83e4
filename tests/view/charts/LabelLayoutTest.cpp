// Where the price chart puts a label that would cover another label or a news icon.

#include "view/charts/LabelLayout.h"

#include "LabelOverlaps.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Dazorez::Charts;

namespace {

QRect area()
{
    return QRect(0, 0, 600, 300);
}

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

// The labels of one drawing's levels, 60 x 13 each, on lines from x 100 to x 400 (or as given): a
// label stands above its level (bottom row - 1), below it (top row + 1), farther left along it, or
// beyond an end of the line, 16 pixels on.
struct Level
{
    int row;
    QRect expected;
};

std::vector<QRect> placeLevels(LabelLayout& layout, const std::vector<Level>& levels, const std::vector<int>& priority,
                               const QRect& area, int left = 100, int right = 400)
{
    std::vector<LabelLayout::LevelLabel> labels;
    for (std::size_t i = 0; i < levels.size(); ++i)
        labels.push_back({levels[i].row, QSize(60, 13), QString("level %1").arg(i)});
    const std::vector<QRect> placed = layout.placeLevelLabels(labels, priority, {left, right, 13, 14, area});
    EXPECT_EQ(levels.size(), placed.size());
    for (std::size_t i = 0; i < levels.size() && i < placed.size(); ++i)
        EXPECT_EQ(levels[i].expected, placed[i]) << "level at row " << levels[i].row;
    Dazorez::test::expectNoneOverlap(layout.taken());
    return placed;
}

TEST(LabelLayout, LevelLabelsReadInTheirLevelsOrderBesideOrBeyondTheirLines)
{
    {
        // Levels 6 pixels apart: above the first, below the second; the third fits neither beside
        // its line (above it would meet the first label, farther left it would stand level with
        // the first two) nor centred on its row beyond the end (level with the second label): one
        // place lower, top 112 - 6 + 15. The fourth two places lower, under the third.
        LabelLayout layout;
        placeLevels(layout,
                    {{100, QRect(340, 87, 60, 13)},
                     {106, QRect(340, 107, 60, 13)},
                     {112, QRect(416, 121, 60, 13)},
                     {118, QRect(416, 142, 60, 13)}},
                    {0, 1, 2, 3}, area());
        EXPECT_EQ((std::vector<QString>{"level 0", "level 1", "level 2", "level 3"}), layout.takenTexts());
    }
    {
        // The ends first: the first and the last level take their places above their lines, and
        // nothing 13 pixels high fits between their labels (rows 99 and 105): the middle levels are
        // left out rather than drawn out of order.
        LabelLayout layout;
        placeLevels(layout,
                    {{100, QRect(340, 87, 60, 13)}, {106, QRect()}, {112, QRect()}, {118, QRect(340, 105, 60, 13)}},
                    {0, 3, 1, 2}, area());
        EXPECT_EQ(2u, layout.taken().size());
    }
    {
        // A news icon over the first level's right end (x 360 ... 375, y 84 ... 99): its label
        // stands below the level; the next level's label, whose places beside its line are taken or
        // would stand level with the first label, goes beyond the end, below the first label.
        LabelLayout layout;
        layout.take(QRect(360, 84, 16, 16));
        placeLevels(layout, {{100, QRect(340, 101, 60, 13)}, {106, QRect(416, 115, 60, 13)}}, {0, 1}, area());
    }
    {
        // A horizontal line's label on the level's right end: the label steps left along its line
        // by its width and 6.
        LabelLayout layout;
        layout.take(QRect(336, 80, 64, 40));
        placeLevels(layout, {{100, QRect(274, 87, 60, 13)}}, {0}, area());
    }
}

TEST(LabelLayout, ALevelWithoutRoomAlongItsLineGetsAPlaceBeyondItsEnd)
{
    {
        // A line 40 pixels long, shorter than its label: beyond its end at once, centred on the
        // row (top 50 - 6). The next level 4 pixels lower: centred (top 48) and one place up (top
        // 33) would meet the first label or stand above it, one place down (top 63) is free.
        LabelLayout layout;
        const std::vector<QRect> placed =
            placeLevels(layout, {{50, QRect(155, 44, 60, 13)}, {54, QRect(155, 63, 60, 13)}}, {0, 1}, area(), 100, 139);
        ASSERT_EQ(2u, placed.size());
        EXPECT_TRUE(LabelLayout::needsLeader(placed[1], QLine(100, 54, 139, 54)));
        EXPECT_EQ(QLine(139, 54, 154, 69), LabelLayout::leaderTo(placed[1], QLine(100, 54, 139, 54)));
        EXPECT_FALSE(LabelLayout::needsLeader(QRect(80, 41, 60, 13), QLine(100, 54, 139, 54)));
    }
    {
        // Beyond the right end is off the chart: beyond the left end (x 100 - 16 - 60), the leader
        // running left from the line's start.
        LabelLayout layout;
        const std::vector<QRect> placed =
            placeLevels(layout, {{50, QRect(24, 44, 60, 13)}}, {0}, QRect(0, 0, 180, 300), 100, 139);
        EXPECT_EQ(QLine(100, 50, 84, 50), LabelLayout::leaderTo(placed[0], QLine(100, 50, 139, 50)));
    }
    {
        // A note standing right of the line's end, from the top of the chart to its bottom: no
        // leader runs through it, though the places beyond it are free; the label goes left.
        LabelLayout layout;
        layout.take(QRect(145, 0, 5, 300));
        placeLevels(layout, {{50, QRect(24, 44, 60, 13)}}, {0}, area(), 100, 139);
    }
    {
        // A level near the chart's top: above its line the label would be cut; below it, whole.
        // A level above the chart's top has no line there and no label, though places beyond its
        // end, a few labels lower, would be free.
        LabelLayout layout;
        placeLevels(layout, {{-5, QRect()}, {10, QRect(340, 11, 60, 13)}}, {0, 1}, area());
    }
    {
        // No room anywhere: the label is left out and takes nothing.
        LabelLayout layout;
        placeLevels(layout, {{50, QRect()}}, {0}, QRect(50, 0, 150, 300), 100, 139);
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
