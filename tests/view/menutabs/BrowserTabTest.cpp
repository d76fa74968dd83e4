// The browser page: its pages in tabs, the tab that opens new ones, the address line and what
// typed text becomes. Pages come from data: addresses, from our own machine's port 9, where
// nothing listens, or from our test service, so no test leaves the machine.

#include "view/menutabs/BrowserTab.h"

#include "../charts/ChartDatabase.h"
#include "../support/Screenshot.h"
#include "support/TempDir.h"
#include "support/TestService.h"

#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"
#include "view/widgets/BrowserTabWidget.h"

#include "ui_BrowserPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTabBar>
#include <QToolBox>
#include <QWebFrame>
#include <QWebSettings>
#include <QWebView>

using namespace Dazorez;

namespace {

const char* const WebHost = "127.0.0.1:9";

QString requested(QWebView* view)
{
    return view->page()->mainFrame()->requestedUrl().toString();
}

// A page of our own that needs no network, with its title.
QUrl dataPage(const char* title)
{
    return QUrl(QStringLiteral("data:text/html,<html><head><title>%1</title></head><body>%1</body></html>")
                    .arg(QString::fromUtf8(title)));
}

bool loadAndWait(QWebView* view, const QUrl& address)
{
    QSignalSpy finished(view, &QWebView::loadFinished);
    view->load(address);
    return finished.wait(10000);
}

class BrowserTabTest : public ::testing::Test
{
protected:
    BrowserTabTest()
    {
        _Page.setupUi(_Tab);
        _Tab->setPage(&_Page);
        _Options->set("web_host", WebHost);
    }
    ~BrowserTabTest() override { delete _Tab; }

    void setUp() { _Tab->setupToolBar(_Options); }

    QTabWidget* tabs() const { return _Page.browserTabWidget; }

    QStringList pageNames() const
    {
        QStringList names;
        for (int i = 0; i < tabs()->count(); ++i)
            names << tabs()->widget(i)->objectName();
        return names;
    }

    QWidget* closeButton(int index) const
    {
        QWidget* right = tabs()->tabBar()->tabButton(index, QTabBar::RightSide);
        return right ? right : tabs()->tabBar()->tabButton(index, QTabBar::LeftSide);
    }

    QWebView* viewOf(int index) const { return tabs()->widget(index)->findChild<QWebView*>(); }

    // Options of the test's own, in a temporary folder.
    Testing::TempDir _Dir;
    std::shared_ptr<ApplicationOptions> _Options = std::make_shared<ApplicationOptions>(_Dir.path() + "/settings.dat");
    test::InImagesFolder _Images;
    BrowserTab* _Tab = new BrowserTab();
    Ui::BrowserPage _Page;
};

} // namespace

TEST_F(BrowserTabTest, TypedTextBecomesAnAddressOrASearchOnTheProgramsSite)
{
    struct Case
    {
        const char* webHost;
        const char* typed;
        const char* address; // empty: nothing to load
    };
    const Case cases[] = {
        {"www.dazorez.example", "https://www.example.com/notowania/kghm?typ=1", "https://www.example.com/notowania/kghm?typ=1"},
        {"www.dazorez.example", "http://192.168.1.10:8080/wykres", "http://192.168.1.10:8080/wykres"},
        {"www.dazorez.example", "https://www.example.com/a#koniec", "https://www.example.com/a#koniec"},
        // No scheme: a host with a dot goes over https.
        {"www.dazorez.example", "www.bankier.example", "https://www.bankier.example"},
        {"www.dazorez.example", "stooq.example/q/?s=kgh", "https://stooq.example/q/?s=kgh"},
        {"www.dazorez.example", "127.0.0.1:8080/wykres", "https://127.0.0.1:8080/wykres"},
        // A scheme with a host the pattern does not know is loaded as typed.
        {"www.dazorez.example", "http://localhost:8080/x", "http://localhost:8080/x"},
        // Words become a search on the program's site.
        {"www.dazorez.example", "localhost", "https://www.dazorez.example/pages/wyszukiwarka/keyword:localhost"},
        {"www.dazorez.example", "akcje kghm", "https://www.dazorez.example/pages/wyszukiwarka/keyword:akcje kghm"},
        {"", "akcje kghm", ""},
    };
    setUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " on " + c.webHost);
        _Options->set("web_host", c.webHost);
        EXPECT_EQ(c.address, _Tab->normalizeUrl(QString::fromUtf8(c.typed)).toString().toStdString());
    }
}

TEST_F(BrowserTabTest, SetUpOpensOneEmptyPageAndWritesTheSearchPageIntoTheAddressLine)
{
    // Before the page class runs the form has only the tab that opens new pages.
    ASSERT_EQ(1, tabs()->count());
    setUp();
    EXPECT_EQ(QStringList({"browserTab0", "addNewTab"}), pageNames());
    EXPECT_EQ(0, tabs()->currentIndex());
    EXPECT_EQ(QString::fromUtf8("Nowa strona"), tabs()->tabText(0));
    EXPECT_EQ(QString("+"), tabs()->tabText(1));
    QWebView* first = viewOf(0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(QString("browserTabWebView0"), first->objectName());
    EXPECT_TRUE(requested(first).isEmpty());
    EXPECT_EQ(QString("https://127.0.0.1:9/wyszukiwarka"), _Page.urlLineEdit->text());
    // Page plug-ins and Java never run.
    EXPECT_TRUE(first->settings()->testAttribute(QWebSettings::JavascriptEnabled));
    EXPECT_FALSE(first->settings()->testAttribute(QWebSettings::PluginsEnabled));
    EXPECT_FALSE(first->settings()->testAttribute(QWebSettings::JavaEnabled));
    for (QToolButton* button : {_Page.browserGoToolButton, _Page.browserBackwardToolButton, _Page.browserForwardToolButton,
                                _Page.browserRefreshToolButton})
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
    // The only page cannot be closed, by its button or by the shortcut; the "+" tab has no button.
    ASSERT_NE(nullptr, closeButton(0));
    EXPECT_FALSE(closeButton(0)->isEnabled());
    EXPECT_EQ(nullptr, closeButton(1));
    _Tab->closeBrowserTab();
    EXPECT_EQ(QStringList({"browserTab0", "addNewTab"}), pageNames());
    _Tab->createNewBrowserTab();
    EXPECT_TRUE(closeButton(0)->isEnabled());
    EXPECT_TRUE(closeButton(1)->isEnabled());
}

TEST_F(BrowserTabTest, ChoosingThePlusTabOpensASearchPageBeforeIt)
{
    setUp();
    tabs()->setCurrentIndex(1);
    EXPECT_EQ(QStringList({"browserTab0", "browserTab1", "addNewTab"}), pageNames());
    EXPECT_EQ(1, tabs()->currentIndex());
    EXPECT_EQ(QString("https://127.0.0.1:9/wyszukiwarka"), requested(viewOf(1)));
}

TEST_F(BrowserTabTest, ClosingAPageLeavesTheRightOneCurrentAndNamesKeepCounting)
{
    struct Case
    {
        int current;
        int close; // -1: the current page
        QStringList left;
        const char* currentAfter;
    };
    const Case cases[] = {
        {0, -1, {"browserTab1", "browserTab2", "addNewTab"}, "browserTab1"},
        {2, -1, {"browserTab0", "browserTab1", "addNewTab"}, "browserTab1"},
        {1, 1, {"browserTab0", "browserTab2", "addNewTab"}, "browserTab0"},
        {2, 0, {"browserTab1", "browserTab2", "addNewTab"}, "browserTab2"},
        {0, 3, {"browserTab0", "browserTab1", "browserTab2", "addNewTab"}, "browserTab0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << ", close " << c.close);
        BrowserTab tab;
        Ui::BrowserPage page;
        page.setupUi(&tab);
        tab.setPage(&page);
        tab.setupToolBar(_Options);
        tab.createNewBrowserTab();
        tab.createNewBrowserTab();
        page.browserTabWidget->setCurrentIndex(c.current);
        const int closing = c.close == -1 ? c.current : c.close;
        QPointer<QWebView> view = page.browserTabWidget->widget(closing)->findChild<QWebView*>();
        tab.closeBrowserTab(c.close);
        QStringList names;
        for (int i = 0; i < page.browserTabWidget->count(); ++i)
            names << page.browserTabWidget->widget(i)->objectName();
        EXPECT_EQ(c.left, names);
        EXPECT_EQ(QString(c.currentAfter), page.browserTabWidget->currentWidget()->objectName());
        // A closed page's view goes with its page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (closing != 3)
            EXPECT_TRUE(view.isNull());
    }
    // After pages 0, 1 and 2, closing 1 and opening another gives page 3.
    setUp();
    _Tab->createNewBrowserTab();
    _Tab->createNewBrowserTab();
    _Tab->closeBrowserTab(1);
    _Tab->createNewBrowserTab();
    EXPECT_EQ(QStringList({"browserTab0", "browserTab2", "browserTab3", "addNewTab"}), pageNames());
}

TEST_F(BrowserTabTest, GoLoadsTheTrimmedAddressOnceAndTheLineFollowsThePage)
{
    setUp();
    QWebView* view = viewOf(0);
    ASSERT_TRUE(loadAndWait(view, dataPage("Kursy")));
    EXPECT_EQ(dataPage("Kursy").toString(), _Page.urlLineEdit->text());

    // The address the page shows already: no reload.
    QSignalSpy started(view, &QWebView::loadStarted);
    _Page.browserGoToolButton->click();
    EXPECT_EQ(0, started.count());

    _Page.urlLineEdit->setText("  127.0.0.1:9/kursy  ");
    _Page.browserGoToolButton->click();
    EXPECT_EQ("127.0.0.1:9/kursy", _Page.urlLineEdit->text().toStdString());
    EXPECT_EQ("https://127.0.0.1:9/kursy", requested(view).toStdString());
}

TEST_F(BrowserTabTest, BackForwardAndTitlesFollowTheCurrentPage)
{
    setUp();
    QWebView* view = viewOf(0);
    ASSERT_TRUE(loadAndWait(view, dataPage("Pierwsza")));
    EXPECT_EQ(QString("Pierwsza"), tabs()->tabText(0));
    ASSERT_TRUE(loadAndWait(view, dataPage("Druga")));
    EXPECT_EQ(QString("Druga"), tabs()->tabText(0));

    QSignalSpy finished(view, &QWebView::loadFinished);
    _Page.browserBackwardToolButton->click();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_EQ(dataPage("Pierwsza").toString(), _Page.urlLineEdit->text());
    EXPECT_EQ(QString("Pierwsza"), tabs()->tabText(0));
    finished.clear();
    _Page.browserForwardToolButton->click();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_EQ(dataPage("Druga").toString(), _Page.urlLineEdit->text());

    // Another page's address never reaches the line while it is not current.
    tabs()->setCurrentIndex(1); // a new search page, current
    QWebView* second = viewOf(1);
    ASSERT_NE(view, second);
    ASSERT_TRUE(loadAndWait(view, dataPage("Trzecia")));
    EXPECT_EQ(QString("Trzecia"), tabs()->tabText(0));
    EXPECT_NE(dataPage("Trzecia").toString(), _Page.urlLineEdit->text());
    tabs()->setCurrentIndex(0);
    EXPECT_EQ(dataPage("Trzecia").toString(), _Page.urlLineEdit->text());
}

TEST_F(BrowserTabTest, APageAskingForANewWindowGetsATabRightAfterTheCurrentOne)
{
    setUp();
    _Tab->createNewBrowserTab();
    tabs()->setCurrentIndex(0);
    QWebView* view = viewOf(0);
    ASSERT_TRUE(loadAndWait(view, dataPage("Linki")));
    // Only the test lets the page's script open a window; the program's pages open them by links.
    view->settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, true);
    view->page()->mainFrame()->evaluateJavaScript(QStringLiteral("window.open('%1');").arg(dataPage("Okno").toString()));
    EXPECT_EQ(QStringList({"browserTab0", "browserTab2", "browserTab1", "addNewTab"}), pageNames());
    EXPECT_EQ(1, tabs()->currentIndex());
    // The new page's own title replaces "Nowa strona" when it arrives.
    QWebView* opened = viewOf(1);
    ASSERT_NE(nullptr, opened);
    if (opened->title().isEmpty()) {
        QSignalSpy finished(opened, &QWebView::loadFinished);
        ASSERT_TRUE(finished.wait(10000));
    }
    EXPECT_EQ("Okno", tabs()->tabText(1).toStdString());
}

TEST_F(BrowserTabTest, PagesComeOverCheckedTls)
{
    Testing::TestService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    struct Case
    {
        bool trusted;
        std::vector<QByteArray> requests;
    };
    const Case cases[] = {
        {true, {"/wyszukiwarka"}},
        // A server whose certificate the program cannot verify gets no request.
        {false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trusted);
        ASSERT_TRUE(service.clearRequests());
        _Options->set("web_host", "127.0.0.1:" + std::to_string(service.port()));
        _Options->set("service_ca_file", c.trusted ? service.caCertificatePath().toStdString() : "");
        BrowserTab tab;
        Ui::BrowserPage page;
        page.setupUi(&tab);
        tab.setPage(&page);
        tab.setupToolBar(_Options);
        QWebView* view = page.browserTabWidget->widget(0)->findChild<QWebView*>();
        QSignalSpy finished(view, &QWebView::loadFinished);
        tab.goToNewUrl();
        ASSERT_TRUE(finished.wait(20000));
        std::vector<QByteArray> targets;
        for (const Testing::RecordedRequest& request : service.requests())
            targets.push_back(request.target);
        EXPECT_EQ(c.requests, targets);
    }
}

TEST_F(BrowserTabTest, TheButtonsOfTheBrokersAndPortalsOnceLeftOutLoadThePagesTheirSettingsName)
{
    Testing::TestService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    const std::string site = "https://127.0.0.1:" + std::to_string(service.port()) + "/zewnetrzne/";
    const std::pair<QToolButton* Ui::BrowserPage::*, const char*> buttons[] = {
        {&Ui::BrowserPage::amerBrokerToolButton, "site_broker_amer"},
        {&Ui::BrowserPage::bphBrokerToolButton, "site_broker_bph"},
        {&Ui::BrowserPage::idmBrokerToolButton, "site_broker_idm"},
        {&Ui::BrowserPage::kbcBrokerToolButton, "site_broker_kbc"},
        {&Ui::BrowserPage::debiutyNcHomePageToolButton, "site_debiutync"},
        {&Ui::BrowserPage::finwebHomePageToolButton, "site_finweb"},
    };
    for (const auto& button : buttons)
        _Options->set(button.second, site + button.second);
    _Options->set("service_ca_file", service.caCertificatePath().toStdString());
    setUp();
    _Tab->resize(1280, 800);
    _Tab->show();
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.second);
        QToolButton* shortcut = _Page.*button.first;
        EXPECT_TRUE(shortcut->isEnabled());
        QWebView* view = viewOf(tabs()->currentIndex());
        QSignalSpy finished(view, &QWebView::loadFinished);
        shortcut->click();
        ASSERT_TRUE(finished.wait(20000));
        EXPECT_TRUE(finished.first().first().toBool());
        // The service's stand-in page names the path it was asked for.
        EXPECT_EQ(QString::fromLatin1(button.second), view->title());
        // The picture shows the button's own group of the panel.
        for (QToolBox* box : _Tab->findChildren<QToolBox*>()) {
            for (int i = 0; i < box->count(); ++i) {
                if (box->widget(i)->isAncestorOf(shortcut))
                    box->setCurrentIndex(i);
            }
        }
        QApplication::processEvents();
        Testing::saveScreenshot(*_Tab, QStringLiteral("BrowserTab-") + button.second);
    }
}

TEST_F(BrowserTabTest, TheKeysOfNewAndCloseOpenAndClosePages)
{
    setUp();
    _Tab->show();
    _Tab->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(_Tab));
    QTest::keySequence(_Tab, QKeySequence::AddTab);
    EXPECT_EQ(QStringList({"browserTab0", "browserTab1", "addNewTab"}), pageNames());
    EXPECT_EQ(1, tabs()->currentIndex());
    QTest::keySequence(_Tab, QKeySequence::Close);
    EXPECT_EQ(QStringList({"browserTab0", "addNewTab"}), pageNames());
    // The last page stays.
    QTest::keySequence(_Tab, QKeySequence::Close);
    EXPECT_EQ(QStringList({"browserTab0", "addNewTab"}), pageNames());
}

TEST_F(BrowserTabTest, ShortcutButtonsOpenTheirSites)
{
    _Options->set("web_host", "www.dazorez.example");
    // Every outside site is a setting; here each is a page of our own machine.
    for (std::size_t i = 0; i < OutsideSiteCount; ++i)
        _Options->set(OutsideSites[i].key, std::string("https://127.0.0.1:9/zewnetrzne/") + OutsideSites[i].key);
    setUp();
    // With the "+" tab current there is no page to load into: the address line shows what a
    // button would open, and nothing leaves the machine.
    tabs()->blockSignals(true);
    tabs()->setCurrentIndex(tabs()->count() - 1);
    tabs()->blockSignals(false);
    struct Case
    {
        QToolButton* button;
        const char* slot;
        const char* address;
    };
    const Case cases[] = {
        {_Page.dzHomePageToolButton, "goToDazorezHomePage", "https://www.dazorez.example"},
        {_Page.dzHelpToolButton, "goToDzHelpPage", "https://www.dazorez.example/pomoc"},
        {_Page.dzManualToolButton, "goToDzManualPage", "https://www.dazorez.example/instrukcja_obslugi"},
        {_Page.dzEducationToolButton, "goToDzEducationPage", "https://www.dazorez.example/edukacja"},
        {_Page.dzIndicatorsToolButton, "goToDzIndicatorsPage", "https://www.dazorez.example/pages/edukacja/analiza_techniczna/wskazniki"},
        {_Page.dzForumToolButton, "goToDzForumPage", "https://www.dazorez.example/forum"},
        {_Page.dzSearchToolButton, "goToDzSearchPage", "https://www.dazorez.example/wyszukiwarka"},
        {_Page.aliorBrokerToolButton, "goToAliorBrokerPage", "https://127.0.0.1:9/zewnetrzne/site_broker_alior"},
        {_Page.pekaoBrokerToolButton, "goToPekaoBrokerPage", "https://127.0.0.1:9/zewnetrzne/site_broker_pekao"},
        {_Page.bossaBrokerToolButton, "goToBossaBrokerPage", "https://127.0.0.1:9/zewnetrzne/site_broker_bossa"},
        {_Page.bzwbkBrokerToolButton, "goToBzWbkBrokerPage", "https://127.0.0.1:9/zewnetrzne/site_broker_bzwbk"},
        {_Page.eMaklerBrokerToolButton, "goToEMaklerBrokerPage", "https://127.0.0.1:9/zewnetrzne/site_broker_emakler"},
        {_Page.ingBrokerToolButton, "goToIgnBrokerPage", "https://127.0.0.1:9/zewnetrzne/site_broker_ing"},
        {_Page.millenniumBrokerToolButton, "goToMillenniumBrokerPage", "https://127.0.0.1:9/zewnetrzne/site_broker_millennium"},
        {_Page.pkoBrokerToolButton, "goToPkoBrokerPage", "https://127.0.0.1:9/zewnetrzne/site_broker_pko"},
        {_Page.gpwHomePageToolButton, "goToGpwHomePage", "https://127.0.0.1:9/zewnetrzne/site_gpw"},
        {_Page.newConnectHomePageToolButton, "goToNewConnectHomePage", "https://127.0.0.1:9/zewnetrzne/site_newconnect"},
        {_Page.gpwInfoStrefaHomePageToolButton, "goToGpwInfoStrefaPage", "https://127.0.0.1:9/zewnetrzne/site_gpwinfostrefa"},
        {_Page.parkietHomePageToolButton, "goToParkietPage", "https://127.0.0.1:9/zewnetrzne/site_parkiet"},
        {_Page.stooqHomePageToolButton, "goToStooqPage", "https://127.0.0.1:9/zewnetrzne/site_stooq"},
        {_Page.bankierHomePageToolButton, "goToBankierPage", "https://127.0.0.1:9/zewnetrzne/site_bankier"},
        {_Page.biznesPapHomePageToolButton, "goToBiznesPapPage", "https://127.0.0.1:9/zewnetrzne/site_biznespap"},
        {_Page.moneyHomePageToolButton, "goToMoneyPage", "https://127.0.0.1:9/zewnetrzne/site_money"},
        {_Page.pbHomePageToolButton, "goToPbPage", "https://127.0.0.1:9/zewnetrzne/site_pb"},
        {_Page.amerBrokerToolButton, "goToAmerBrokerPage", "https://127.0.0.1:9/zewnetrzne/site_broker_amer"},
        {_Page.bphBrokerToolButton, "goToBphBrokerPage", "https://127.0.0.1:9/zewnetrzne/site_broker_bph"},
        {_Page.idmBrokerToolButton, "goToIdmBrokerPage", "https://127.0.0.1:9/zewnetrzne/site_broker_idm"},
        {_Page.kbcBrokerToolButton, "goToKbcBrokerPage", "https://127.0.0.1:9/zewnetrzne/site_broker_kbc"},
        {_Page.debiutyNcHomePageToolButton, "goToDebiutyNcPage", "https://127.0.0.1:9/zewnetrzne/site_debiutync"},
        {_Page.finwebHomePageToolButton, "goToFinwebPage", "https://127.0.0.1:9/zewnetrzne/site_finweb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        _Page.urlLineEdit->clear();
        EXPECT_TRUE(c.button->isEnabled());
        c.button->click();
        EXPECT_EQ(c.address, _Page.urlLineEdit->text().toStdString());
        // The slot of that name opens the same.
        _Page.urlLineEdit->clear();
        ASSERT_TRUE(QMetaObject::invokeMethod(_Tab, c.slot));
        EXPECT_EQ(c.address, _Page.urlLineEdit->text().toStdString());
    }
    EXPECT_EQ(2, tabs()->count());
}
