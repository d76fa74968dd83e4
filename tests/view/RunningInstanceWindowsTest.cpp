#include "platform/gui/RunningInstanceWindows.h"

#include <gtest/gtest.h>

#include <QWidget>

using namespace Dazorez;

TEST(RunningInstanceWindows, MaximisesEveryVisibleTitledWindowAndNothingElse)
{
    QWidget first, second, untitled, hidden;
    first.setWindowTitle("Dazorez");
    second.setWindowTitle("Wykres");
    hidden.setWindowTitle("Ukryte");
    first.show();
    second.show();
    untitled.show();

    maximiseRunningInstanceWindows();

    EXPECT_TRUE(first.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(second.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(untitled.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_FALSE(hidden.windowState() & Qt::WindowMaximized);
}
