#include "platform/DockedBarPlacement.h"

#include <gtest/gtest.h>

using namespace Dazorez;

namespace {

TEST(DockedBarPlacementTest, TopStripOfTheScreenWhereverItStarts)
{
    struct Case {
        QRect screen;
        int height;
        QRect bar;
    };
    const Case cases[] = {
        {QRect(0, 0, 1280, 800), 31, QRect(0, 0, 1280, 31)},
        {QRect(1920, 0, 1280, 1024), 31, QRect(1920, 0, 1280, 31)},
        {QRect(-1600, -300, 1600, 900), 31, QRect(-1600, -300, 1600, 31)},
        {QRect(0, 200, 800, 600), 40, QRect(0, 200, 800, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.x());
        EXPECT_EQ(dockedBarGeometry(c.screen, c.height), c.bar);
    }
}

TEST(DockedBarPlacementTest, StrutCoversTheDesktopDownToTheBarOverItsWidthOnly)
{
    struct Case {
        QRect bar;
        double ratio;
        std::array<unsigned int, 12> strut;
    };
    const Case cases[] = {
        // left, right, top, bottom, left y range, right y range, top x range, bottom x range
        {QRect(0, 0, 1280, 31), 1.0, {0, 0, 31, 0, 0, 0, 0, 0, 0, 1279, 0, 0}},
        // A primary screen right of another one and lower than the desktop's top edge.
        {QRect(1920, 120, 1280, 31), 1.0, {0, 0, 151, 0, 0, 0, 0, 0, 1920, 3199, 0, 0}},
        {QRect(0, 0, 1280, 31), 2.0, {0, 0, 62, 0, 0, 0, 0, 0, 0, 2559, 0, 0}},
        {QRect(0, 0, 0, 31), 1.0, {0, 0, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar.x());
        EXPECT_EQ(topStrutPartial(c.bar, c.ratio), c.strut);
    }
}

TEST(DockedBarPlacementTest, RegistrationFailureLineAsSupportKnowsIt)
{
    EXPECT_STREQ(DockedBarRegistrationFailed, "Error: QAppBar: SHAppBarMessage( ABM_NEW ) failed");
}

} // namespace
