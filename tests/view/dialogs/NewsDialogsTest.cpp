// The news item page and the news list: their forms, the item page's address on the services
// and the agency's link.

#include "../AlertsFixture.h"
#include "../MainWindowTestSupport.h"
#include "../charts/ChartDatabase.h"
#include "../support/FormCheck.h"
#include "support/OptionsFolder.h"
#include "../support/Screenshot.h"
#include "support/TestService.h"

#include "model/Information.h"
#include "model/InformationSet.h"
#include "model/Stock.h"
#include "model/UserAccount.h"
#include "model/UserAccountsManager.h"
#include "network/ServerManager.h"
#include "network/ServiceSettings.h"
#include "view/dialogs/InformationDialog.h"
#include "view/dialogs/InformationListDialog.h"
#include "view/dialogs/InformationListItem.h"
#include "view/menutabs/BrowserTab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWebFrame>
#include <QWebView>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

// Keeps what is shown for DZ_SCREENSHOT_HOLD_MS milliseconds, for a picture of the whole X screen
// taken while the test runs under Xvfb; nothing when it is unset.
void holdForScreenshot()
{
    const int ms = qEnvironmentVariableIntValue("DZ_SCREENSHOT_HOLD_MS");
    QElapsedTimer clock;
    clock.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (clock.elapsed() < ms);
}

std::vector<FormObject> frameObjects(const char* root, const char* title)
{
    return {
        {"gridLayout", "QGridLayout", root, {{"margins", "1,1,1,1"}}},
        {"frame", "QFrame", root,
         {{"cell", "0,0"}, {"frame", QString("%1,%2").arg(QFrame::Panel).arg(QFrame::Raised)}, {"lineWidth", 5},
          {"midLineWidth", 5}, {"layout", "verticalLayout"}}},
        {"verticalLayout", "QVBoxLayout", "frame", {{"spacing", 6}}},
        {"widget_3", "QWidget", "frame", {{"index", 0}, {"maximumSize", size(Unlimited, 30)}, {"layout", "horizontalLayout"}}},
        {"horizontalLayout", "QHBoxLayout", "widget_3", {}},
        {"logoLabel", "QLabel", "widget_3", {{"index", 0}, {"minimumSize", size(85, 30)}, {"maximumSize", size(85, 30)}}},
        {"label", "QLabel", "widget_3", {{"index", 1}, {"text", utf8(title)}, {"bold", true}, {"pointSize", 14}}},
        {"closePushButton", "QPushButton", "widget_3", {{"index", 3}, {"text", "Zamknij"}, {"minimumSize", size(70, 22)}}},
        {"border", "QWidget", "frame", {{"index", 1}, {"minimumSize", size(0, 4)}, {"maximumSize", size(Unlimited, 4)}}},
        {"widget", "QWidget", "frame", {{"index", 2}, {"layout", "gridLayout_2"}}},
        {"gridLayout_2", "QGridLayout", "widget", {{"vSpacing", 0}}},
        {"gridLayout_3", "QGridLayout", "widget_2", {}},
        {"label_2", "QLabel", "widget_2", {{"cell", "1,1"}, {"text", utf8("Więcej informacji znajdziesz na:")}}},
        {"papBiznesLogoPushButton", "QPushButton", "widget_2",
         {{"cell", "0,2,2,1"}, {"minimumSize", size(80, 44)}, {"flat", true}, {"default", false}, {"text", ""}}},
    };
}

TEST(NewsDialogForms, TheItemPageIsBuiltAsDescribed)
{
    openOptionsInTemporaryFolder();
    InformationDialog dialog(nullptr, Qt::FramelessWindowHint);
    std::vector<FormObject> objects = frameObjects("InformationDialog", "Informacje Dazorez");
    objects.push_back({"informationWebView", "Dazorez::ProgramWebView", "widget", {{"cell", "0,0"}}});
    objects.push_back({"progressBar", "QProgressBar", "widget",
                       {{"cell", "1,0"}, {"maximumSize", size(Unlimited, 10)}, {"textVisible", false}}});
    objects.push_back({"widget_2", "QWidget", "widget", {{"cell", "2,0"}, {"maximumSize", size(Unlimited, 47)},
                                                         {"layout", "gridLayout_3"}}});
    checkForm(dialog, objects);
    // The window carries its own title, not the download dialog's.
    EXPECT_EQ(utf8("Informacje Dazorez"), dialog.windowTitle());
    EXPECT_EQ(QSize(700, 600), dialog.size());
    EXPECT_TRUE(dialog.progressBar->isHidden());
    EXPECT_EQ(QWebPage::DelegateAllLinks, dialog.informationWebView->page()->linkDelegationPolicy());
    const QWebSettings* web = dialog.informationWebView->settings();
    EXPECT_TRUE(web->testAttribute(QWebSettings::JavascriptEnabled));
    EXPECT_FALSE(web->testAttribute(QWebSettings::JavaEnabled));
    EXPECT_FALSE(web->testAttribute(QWebSettings::PluginsEnabled));
    EXPECT_FALSE(web->testAttribute(QWebSettings::DeveloperExtrasEnabled));
}

TEST(NewsDialogForms, TheListIsBuiltAsDescribed)
{
    InformationListDialog dialog(nullptr, Qt::FramelessWindowHint);
    std::vector<FormObject> objects = frameObjects("InformationListDialog", "Informacje");
    objects.push_back({"scrollArea", "QScrollArea", "widget", {{"cell", "0,0"}, {"widgetResizable", true}}});
    objects.push_back({"widget_2", "QWidget", "widget", {{"cell", "1,0"}, {"maximumSize", size(Unlimited, 47)},
                                                         {"layout", "gridLayout_3"}}});
    checkForm(dialog, objects);
    EXPECT_EQ(utf8("Informacje"), dialog.windowTitle());
    EXPECT_EQ(QSize(390, 311), dialog.size());
}

// The page's address goes over https with every value percent-encoded, so that a sid holding
// "&" or "=" cannot add a parameter of its own; the default https port is left out.
TEST(NewsItemPage, TheAddressIsHttpsWithEveryValueEncoded)
{
    const struct
    {
        const char* host;
        quint16 port;
        const char* id;
        const char* type;
        const char* sid;
        const char* expected;
    } cases[] = {
        {"service.example", 443, "100004", "espi", "S3CR3TSID",
         "https://service.example/dazorez/info/?id=100004&type=espi&sid=S3CR3TSID"},
        {"127.0.0.1", 4433, "7", "", "a&b=c d/e", "https://127.0.0.1:4433/dazorez/info/?id=7&type=&sid=a%26b%3Dc%20d%2Fe"},
        {"127.0.0.1", 4433, "-5", "ebi", "x#y?z", "https://127.0.0.1:4433/dazorez/info/?id=-5&type=ebi&sid=x%23y%3Fz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected,
                  InformationDialog::itemPageAddress(c.host, c.port, c.id, c.type, c.sid).toString(QUrl::FullyEncoded)
                      .toStdString());
}

class NewsItemPageServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        openOptionsInTemporaryFolder();
        ASSERT_TRUE(_Service.start()) << _Service.errorString().toStdString();
        ServiceSettings settings;
        settings.hosts = {_Service.host().toStdString()};
        settings.port = _Service.port();
        settings.caFile = _Service.caCertificatePath().toStdString();
        _Servers = std::make_shared<ServerManager>(settings);
    }
    void TearDown() override { UserAccountsManager::instance()->setCurrentAccount(nullptr); }
    void logIn(const std::string& sid)
    {
        auto account = std::make_shared<UserAccount>("test@dazorez.test", "digest", false, "nick");
        account->setSid(sid);
        UserAccountsManager::instance()->setCurrentAccount(account);
    }

    TestService _Service;
    std::shared_ptr<ServerManager> _Servers;
};

TEST_F(NewsItemPageServiceTest, ThePageComesFromTheServicesWithTheSession)
{
    logIn("S3CR&T");
    const test::InImagesFolder images;
    const ProgramLook look;
    InformationDialog dialog(nullptr, Qt::FramelessWindowHint);
    dialog.setServers(_Servers);
    QSignalSpy finished(dialog.informationWebView, &QWebView::loadFinished);
    dialog.showInformation("100004", "espi");
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.progressBar->isHidden());
    const QList<RecordedRequest> requests = _Service.requests();
    ASSERT_EQ(1, requests.size());
    EXPECT_EQ("/dazorez/info/?id=100004&type=espi&sid=S3CR%26T", requests[0].target);
    EXPECT_EQ(utf8("Informacja 100004"), dialog.informationWebView->title());
    holdForScreenshot();
    saveScreenshot(dialog, "InformationDialog");
    dialog.close();
}

TEST_F(NewsItemPageServiceTest, WithoutALoggedInAccountNothingIsLoaded)
{
    InformationDialog dialog(nullptr, Qt::FramelessWindowHint);
    dialog.setServers(_Servers);
    dialog.showInformation("100004", "espi");
    QApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.informationWebView->url().isEmpty());
    EXPECT_TRUE(_Service.requests().isEmpty());
}

// Two days of news in the caller's order, the greatest id first within a day; the rows show
// Polish titles as they came.
TEST(NewsList, RowsFollowTheDaysAndShowTheirTitles)
{
    const test::InImagesFolder images;
    const ProgramLook look;
    auto stock = std::make_shared<Stock>("1", "ŁÓDZKIE ZAKŁADY", "LZK", "shrs");
    stock->setData();
    InformationSet& news = *stock->getInformationSet();
    news.addInformation(std::make_shared<Information>(stock, 100004, "espi", "RB",
                                                      "Odpowiedź 'Zarządu'; pytania \"akcjonariuszy\" – żółć",
                                                      "2013-05-14 12:30:00"),
                        false);
    news.addInformation(std::make_shared<Information>(stock, 100009, "ebi", "EBI", "Zmiana składu Rady Nadzorczej",
                                                      "2013-05-14 15:00:00"),
                        false);
    news.addInformation(std::make_shared<Information>(stock, 100001, "espi", "RB", "Raport kwartalny",
                                                      "2013-05-10 08:00:00"),
                        false);
    InformationListDialog dialog(nullptr, Qt::FramelessWindowHint);
    dialog.addInformation({news.getInformation("2013-05-14"), news.getInformation("2013-05-10")});
    ASSERT_EQ(3u, dialog.items().size());
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(utf8("Zmiana składu Rady Nadzorczej"), dialog.items()[0]->titleLabel->text());
    EXPECT_EQ(utf8("Odpowiedź 'Zarządu'; pytania \"akcjonariuszy\" – żółć"), dialog.items()[1]->titleLabel->text());
    EXPECT_EQ(utf8("Raport kwartalny"), dialog.items()[2]->titleLabel->text());
    EXPECT_EQ(QStringLiteral("2013-05-10 08:00:00"), dialog.items()[2]->dateLabel->text());
    holdForScreenshot();
    saveScreenshot(dialog, "InformationListDialog");

    // A second fill replaces every row.
    dialog.addInformation({news.getInformation("2013-05-10")});
    ASSERT_EQ(1u, dialog.items().size());
    EXPECT_EQ(100001, dialog.items()[0]->getInformation()->getId());
    dialog.close();
}

// The agency's logo opens its home page, an option, in the browser page through the main window.
class NewsAgencyLinkTest : public MainWindowFixture
{
};

TEST_F(NewsAgencyLinkTest, TheLogoOfEitherDialogOpensTheAgencyInTheBrowser)
{
    ScopedOptionsAbsent absent({"site_news_agency", "web_host"});
    ApplicationOptions::instance()->set("site_news_agency", "https://127.0.0.1:9/agencja/");
    std::shared_ptr<MainWindow> window = MainWindow::instance();
    window->initialize(_Database, _Options);
    {
        InformationDialog page(nullptr, Qt::FramelessWindowHint);
        page.papBiznesLogoPushButton->click();
        EXPECT_EQ(QStringLiteral("https://127.0.0.1:9/agencja/"), window->urlLineEdit->text());
        EXPECT_EQ(window->optionsBrowserTab, window->optionsTabWidget->currentWidget());
    }
    window->optionsTabWidget->setCurrentWidget(window->optionsQuotationsTab);
    window->urlLineEdit->clear();
    // Anything but a web address falls back to the agency's own home page.
    ApplicationOptions::instance()->set("site_news_agency", "file:///etc/passwd");
    {
        InformationListDialog list(nullptr, Qt::FramelessWindowHint);
        list.papBiznesLogoPushButton->click();
        EXPECT_EQ(QStringLiteral("https://biznes.pap.pl/"), window->urlLineEdit->text());
        EXPECT_EQ(window->optionsBrowserTab, window->optionsTabWidget->currentWidget());
    }
    window.reset();
    MainWindow::releaseInstance();
}

} // namespace
