// The promoted widget classes of the forms.

#include "view/widgets/BrowserTabWidget.h"
#include "view/widgets/ChartWidget.h"
#include "view/widgets/CustomLineEdit.h"
#include "view/widgets/FirstStartTabWidget.h"
#include "view/widgets/OptionsTabWidget.h"
#include "view/widgets/ShareTaTabWidget.h"
#include "view/widgets/ThrobberGroupBox.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QStyle>
#include <QTabBar>
#include <QTest>

#include <memory>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

QWidget* closeButton(QTabWidget& tabs, int index)
{
    const auto side = static_cast<QTabBar::ButtonPosition>(
        tabs.style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, tabs.tabBar()));
    return tabs.tabBar()->tabButton(index, side);
}

} // namespace

TEST(SmallWidgetsTest, EachHasItsOwnClassName)
{
    QWidget parent;
    const std::pair<QWidget*, const char*> widgets[] = {
        {new CustomLineEdit(&parent), "Dazorez::CustomLineEdit"},
        {new ShareTaTabWidget(&parent), "Dazorez::ShareTaTabWidget"},
        {new FirstStartTabWidget(&parent), "Dazorez::FirstStartTabWidget"},
        {new ThrobberGroupBox(&parent), "Dazorez::ThrobberGroupBox"},
        {new BrowserTabWidget(&parent), "BrowserTabWidget"},
        {new ChartWidget(&parent), "Dazorez::ChartWidget"},
        {new OptionsTabWidget(&parent), "OptionsTabWidget"},
    };
    for (const auto& w : widgets) {
        EXPECT_STREQ(w.second, w.first->metaObject()->className());
        EXPECT_EQ(&parent, w.first->parentWidget());
    }
}

TEST(SmallWidgetsTest, TabBarsReachableFromOutside)
{
    ShareTaTabWidget share;
    FirstStartTabWidget firstStart;
    for (QTabWidget* tabs : std::initializer_list<QTabWidget*>{&share, &firstStart}) {
        tabs->addTab(new QWidget, "a");
        tabs->addTab(new QWidget, "b");
    }
    share.tabBar()->setTabEnabled(1, false);
    firstStart.tabBar()->setTabEnabled(0, false);
    EXPECT_FALSE(share.isTabEnabled(1));
    EXPECT_FALSE(firstStart.isTabEnabled(0));
    EXPECT_EQ(share.findChild<QTabBar*>(), share.tabBar());
}

TEST(SmallWidgetsTest, CustomLineEditRefusesOnlyCtrlV)
{
    CustomLineEdit field;
    field.show();
    QApplication::clipboard()->setText("wklejone");
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(QString(), field.text());
    QTest::keyClicks(&field, "Vv1");
    EXPECT_EQ(QStringLiteral("Vv1"), field.text());
    // Other ways of pasting are not this class's business.
    QTest::keyClick(&field, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(QStringLiteral("Vv1wklejone"), field.text());
}

TEST(SmallWidgetsTest, BrowserTabsCloseButtons)
{
    BrowserTabWidget tabs;
    tabs.setTabsClosable(true);
    tabs.addTab(new QWidget, "+");
    EXPECT_EQ(nullptr, closeButton(tabs, 0)) << "the new-tab tab has no close button";

    // One web page before the new-tab tab: its close button is there but disabled.
    tabs.insertTab(0, new QWidget, "strona 1");
    ASSERT_NE(nullptr, closeButton(tabs, 0));
    EXPECT_FALSE(closeButton(tabs, 0)->isEnabled());
    EXPECT_EQ(nullptr, closeButton(tabs, 1));

    // A second page enables it.
    tabs.insertTab(1, new QWidget, "strona 2");
    EXPECT_TRUE(closeButton(tabs, 0)->isEnabled());
    EXPECT_TRUE(closeButton(tabs, 1)->isEnabled());
    EXPECT_EQ(nullptr, closeButton(tabs, 2));

    // Back to one page: disabled again.
    tabs.removeTab(1);
    EXPECT_FALSE(closeButton(tabs, 0)->isEnabled());

    // A page appended at the end gets no close button.
    tabs.addTab(new QWidget, "strona 3");
    EXPECT_EQ(nullptr, closeButton(tabs, 2));
    EXPECT_TRUE(closeButton(tabs, 0)->isEnabled()) << "three tabs";
}

TEST(SmallWidgetsTest, ThrobberSitsTopRightAndRunsWhileShown)
{
    TempDir folder;
    QDir().mkpath(QString::fromStdString(folder.file("data/images")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DZ_TEST_SOURCE_DIR "/../resources/data/images/red_small_throbber.gif"),
                            QString::fromStdString(folder.file("data/images/red_small_throbber.gif"))));
    ScopedCurrentDir current(folder.path());

    QWidget window;
    auto* box = new ThrobberGroupBox(&window);
    QLabel* throbber = box->throbberLabel();
    window.resize(600, 400);
    window.show();
    EXPECT_TRUE(throbber->isVisible());
    ASSERT_NE(nullptr, throbber->movie());
    EXPECT_EQ(QMovie::Running, throbber->movie()->state());

    // The first move uses the label's width before it (a new label is 100 wide).
    const int before = throbber->width();
    box->resize(300, 120);
    EXPECT_EQ(QRect(300 - before, 5, 32, 32), throbber->geometry());
    box->resize(400, 150);
    EXPECT_EQ(QRect(368, 5, 32, 32), throbber->geometry());

    // Hidden, the throbber stands still until it shows again, also while its window is hidden.
    box->hideThrobber();
    EXPECT_FALSE(throbber->isVisible());
    EXPECT_EQ(QMovie::NotRunning, throbber->movie()->state());
    box->showThrobber();
    EXPECT_TRUE(throbber->isVisible());
    EXPECT_EQ(QMovie::Running, throbber->movie()->state());
    window.hide();
    EXPECT_EQ(QMovie::NotRunning, throbber->movie()->state());
    window.show();
    EXPECT_EQ(QMovie::Running, throbber->movie()->state());
}
