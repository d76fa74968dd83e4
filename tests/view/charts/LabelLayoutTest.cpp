// Where the price chart puts a label that would cover another label or a news icon.

#include "view/charts/LabelLayout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Dazorez::Charts;

namespace {

TEST(LabelLayout, ALabelTriesTheOtherSideOfItsLineThenStepsLeftAlongIt)
{
    // A 40 x 12 label at x 100, 16 pixels across the line, no farther left than x 20: steps of
    // 40 + 6 pixels reach x 54; x 8 would pass the line's start. Then stacked by 12 + 2 pixels
    // above the place above the line and below the place below it.
    const std::vector<QRect> candidates = LabelLayout::alongLine(QRect(100, 50, 40, 12), 16, 20);
    const std::vector<QRect> expected = {
        QRect(100, 50, 40, 12), QRect(100, 66, 40, 12), QRect(54, 50, 40, 12), QRect(54, 66, 40, 12),
        QRect(100, 36, 40, 12), QRect(100, 80, 40, 12), QRect(100, 22, 40, 12), QRect(100, 94, 40, 12),
        QRect(100, 8, 40, 12),  QRect(100, 108, 40, 12), QRect(100, -6, 40, 12), QRect(100, 122, 40, 12)};
    EXPECT_EQ(expected, candidates);
    // A line too short for a step keeps its two places and the stacked ones.
    const std::vector<QRect> shortLine = LabelLayout::alongLine(QRect(100, 50, 40, 12), 16, 90);
    ASSERT_EQ(10u, shortLine.size());
    EXPECT_EQ(QRect(100, 36, 40, 12), shortLine[2]);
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
