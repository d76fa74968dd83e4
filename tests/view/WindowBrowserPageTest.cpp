// The main window's way into the browser page (links, the manual and the tutorial) and what a
// change of page does to the browser and to the chat of the community page.

#include "MainWindowTestSupport.h"
#include "charts/ChartDatabase.h"
#include "support/Screenshot.h"

#include "view/menutabs/BrowserTab.h"
#include "view/menutabs/CommunityTab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QTest>
#include <QWebFrame>
#include <QWebView>

#include <optional>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// Port 9 on our own machine: loads are refused at once.
const char* const WebHost = "127.0.0.1:9";

QString requested(QWebView* view)
{
    return view->page()->mainFrame()->requestedUrl().toString();
}

class WindowBrowserPageTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        _Images.emplace();
        _Options->set("web_host", WebHost);
        _Window = initializedWindow();
    }

    QTabWidget* pages() const { return _Window->browserTabWidget; }
    QWebView* currentView() const { return pages()->currentWidget()->findChild<QWebView*>(); }
    void show(QWidget* page) { _Window->optionsTabWidget->setCurrentWidget(page); }

    std::optional<test::InImagesFolder> _Images;
    std::unique_ptr<RecordingWindow> _Window;
};

} // namespace

TEST_F(WindowBrowserPageTest, ALinkOpensInANewPageOfTheBrowser)
{
    struct Case
    {
        bool browserShown;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.browserShown ? "browser page shown" : "another page shown");
        show(c.browserShown ? static_cast<QWidget*>(_Window->optionsBrowserTab) : _Window->optionsQuotationsTab);
        const int before = pages()->count();
        const QString address = QString("https://127.0.0.1:9/notowania/kghm?okres=%1").arg(before);
        _Window->openLink(QUrl(address));
        EXPECT_EQ(_Window->optionsBrowserTab, _Window->optionsTabWidget->currentWidget());
        ASSERT_EQ(before + 1, pages()->count());
        // Appended: the last page before the tab that opens new ones, and current.
        EXPECT_EQ(pages()->count() - 2, pages()->currentIndex());
        EXPECT_EQ(address, _Window->urlLineEdit->text());
        EXPECT_EQ(address, requested(currentView()));
    }
}

TEST_F(WindowBrowserPageTest, ManualAndTutorialAreThePagesOfTheProgramsSite)
{
    struct Case
    {
        void (*slot)(MainWindow&);
        const char* address;
    };
    const Case cases[] = {
        // The window's own slots, not the recording stand-ins.
        {[](MainWindow& w) { w.MainWindow::openManual(); }, "https://127.0.0.1:9/instrukcja_obslugi"},
        {[](MainWindow& w) { w.MainWindow::openTutorial(); }, "https://127.0.0.1:9/pages/edukacja/obsluga_programu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        show(_Window->optionsTaTab);
        const int before = pages()->count();
        c.slot(*_Window);
        EXPECT_EQ(before + 1, pages()->count());
        EXPECT_EQ(_Window->optionsBrowserTab, _Window->optionsTabWidget->currentWidget());
        EXPECT_EQ(QString(c.address), _Window->urlLineEdit->text());
        EXPECT_EQ(QString(c.address), requested(currentView()));
    }
}

TEST_F(WindowBrowserPageTest, ShowingTheBrowserLoadsTheAddressLine)
{
    show(_Window->optionsQuotationsTab);
    QWebView* first = currentView();
    EXPECT_TRUE(requested(first).isEmpty()); // nothing loads before the page is shown
    show(_Window->optionsBrowserTab);
    EXPECT_EQ(QString("https://127.0.0.1:9/wyszukiwarka"), requested(first));

    show(_Window->optionsQuotationsTab);
    _Window->urlLineEdit->setText("127.0.0.1:9/forum");
    show(_Window->optionsBrowserTab);
    EXPECT_EQ(QString("https://127.0.0.1:9/forum"), requested(first));

    first->setHtml(QString::fromUtf8("<html><head><title>Wyszukiwarka</title></head><body><h1>Wyszukiwarka</h1>"
                                     "<p>Notowania, wskaźniki i wiadomości ze spółek.</p></body></html>"),
                   QUrl("https://127.0.0.1:9/wyszukiwarka"));
    _Window->resize(1100, 700);
    _Window->show();
    QApplication::processEvents();
    saveScreenshot(*_Window, "BrowserPage");
    _Window->hide();
}

TEST_F(WindowBrowserPageTest, TheChatRefreshesEverySecondOnItsPageAndEvery15SecondsElsewhere)
{
    struct Step
    {
        const char* page;
        bool active;
        int interval; // when active
    };
    struct Case
    {
        bool connected;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {true,
         {{"optionsQuotationsTab", false, 0},
          {"optionsCommunityTab", true, 1000},
          {"optionsQuotationsTab", true, 15000},
          {"optionsCommunityTab", true, 1000},
          {"optionsBrowserTab", true, 15000}}},
        {false, {{"optionsCommunityTab", false, 0}, {"optionsQuotationsTab", false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connected ? "connected" : "not connected");
        _Window.reset();
        _Window = initializedWindow();
        _Window->optionsCommunityTab->setConnected(c.connected);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.page);
            show(_Window->optionsTabWidget->findChild<QWidget*>(step.page));
            EXPECT_EQ(step.active, _Window->chatTimer().isActive());
            if (step.active)
                EXPECT_EQ(step.interval, _Window->chatTimer().interval());
        }
    }
    // Not connected: the community page's own request starts nothing.
    _Window->stopRefreshChatTimer();
    _Window->startRefreshChatTimer(1000);
    EXPECT_FALSE(_Window->chatTimer().isActive());
}

TEST_F(WindowBrowserPageTest, CommunityPageTakesOffItsMarkAndAsksForTheNickUntilConnected)
{
    _Window->resize(1000, 700);
    _Window->show();
    _Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(_Window.get()));
    QTabWidget* tabs = _Window->optionsTabWidget;
    const int community = tabs->indexOf(_Window->optionsCommunityTab);
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "not connected");
        // The page gives back the focus to the widget that had it when the page was left.
        show(_Window->optionsCommunityTab);
        _Window->connectChatPushButton->setFocus();
        show(_Window->optionsQuotationsTab);
        tabs->setTabIcon(community, QIcon("data/images/connected_icon.png"));
        ASSERT_FALSE(tabs->tabIcon(community).isNull());
        _Window->optionsCommunityTab->setConnected(connected);
        show(_Window->optionsCommunityTab);
        EXPECT_TRUE(tabs->tabIcon(community).isNull());
        EXPECT_EQ(!connected, _Window->chatNickLineEdit->hasFocus());
        EXPECT_EQ(connected, _Window->connectChatPushButton->hasFocus());
    }
    // The page starts on the nick entry.
    EXPECT_TRUE(_Window->chatLoginErrorLabel->isHidden());
    EXPECT_TRUE(_Window->chatWidget->isHidden());
    EXPECT_FALSE(_Window->chatLogInWidget->isHidden());
    saveScreenshot(*_Window, "CommunityPage");
    _Window->hide();
}

TEST_F(WindowBrowserPageTest, TheBooksPageLoadsTheShopOnItsFirstShowingOnly)
{
    _Window.reset();
    _Options->set("site_book_shop", "https://127.0.0.1:9/zewnetrzne/ksiegarnia");
    _Window = initializedWindow();
    QWebView* books = _Window->booksWebView;
    // The form builds the page, but the window does not show it among its tabs.
    EXPECT_EQ(-1, _Window->optionsTabWidget->indexOf(_Window->optionsBooksTab));
    EXPECT_EQ(QUrl("about:blank"), books->url());
    EXPECT_TRUE(_Window->booksProgressBar->isHidden());

    // Were it shown all the same, it would load the shop on its first showing only.
    _Window->optionsTabWidget->addTab(_Window->optionsBooksTab, QString::fromUtf8("&Książki"));
    show(_Window->optionsBooksTab);
    EXPECT_EQ(QString("https://127.0.0.1:9/zewnetrzne/ksiegarnia"), requested(books));
    books->setHtml("<html><body>Koszyk</body></html>", QUrl("https://127.0.0.1:9/zewnetrzne/koszyk"));
    show(_Window->optionsQuotationsTab);
    show(_Window->optionsBooksTab);
    EXPECT_EQ(QString("https://127.0.0.1:9/zewnetrzne/koszyk"), books->url().toString());
}
