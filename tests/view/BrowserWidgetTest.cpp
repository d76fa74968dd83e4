// The small browser of the news page: it loads its start address on its first show only.

#include "support/FormCheck.h"
#include "support/OptionsFolder.h"
#include "support/TestService.h"

#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"
#include "view/BrowserWidget.h"

#include "ui_BrowserWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QWebView>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

TEST(BrowserWidgetForm, EveryObjectIsBuiltAsDescribed)
{
    openOptionsInTemporaryFolder();
    BrowserWidget browser;
    checkForm(browser,
              {
                  {"gridLayout", "QGridLayout", "BrowserWidget", {{"margins", NoMargins}}},
                  {"widget", "QWidget", "BrowserWidget", {{"cell", "0,0"}, {"layout", "verticalLayout_132"}}},
                  {"verticalLayout_132", "QVBoxLayout", "widget", {{"spacing", 0}, {"margins", "0,5,0,3"}}},
                  {"buttonsWidget", "QWidget", "widget",
                   {{"index", 0}, {"maximumSize", size(Unlimited, 29)}, {"layout", "horizontalLayout_93"}}},
                  {"horizontalLayout_93", "QHBoxLayout", "buttonsWidget", {{"spacing", 3}, {"margins", "3,3,3,3"}}},
                  {"backwardButton", "QToolButton", "buttonsWidget", {{"index", 0}, {"text", ""}, {"toolTip", "Cofnij"}}},
                  {"forwardButton", "QToolButton", "buttonsWidget",
                   {{"index", 1}, {"text", ""}, {"toolTip", utf8("Przejdź dalej")}}},
                  {"refreshButton", "QToolButton", "buttonsWidget",
                   {{"index", 2}, {"text", ""}, {"toolTip", utf8("Przeładuj stronę")}}},
                  {"webView", "Dazorez::ShareProfileWebWidget", "widget", {{"index", 1}}},
                  {"progressBar", "QProgressBar", "widget", {{"index", 2}}},
              });
    EXPECT_EQ(utf8("Włącz Nol 3"), browser.windowTitle());
    EXPECT_EQ(QSize(839, 575), browser.size());
    EXPECT_TRUE(browser.findChild<QProgressBar*>("progressBar")->isHidden());
    const QWebSettings* web = browser.webView()->settings();
    EXPECT_TRUE(web->testAttribute(QWebSettings::JavascriptEnabled));
    EXPECT_FALSE(web->testAttribute(QWebSettings::JavaEnabled));
    EXPECT_FALSE(web->testAttribute(QWebSettings::PluginsEnabled));
    EXPECT_FALSE(web->testAttribute(QWebSettings::DeveloperExtrasEnabled));
    EXPECT_TRUE(browser.webView()->page()->forwardUnsupportedContent());
}

class BrowserWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Service.start()) << _Service.errorString().toStdString();
        ApplicationOptions::instance()->set(ServiceSettings::CaFileKey, _Service.caCertificatePath().toStdString());
    }
    QString page(const char* path) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(_Service.port()).arg(QString::fromLatin1(path));
    }
    QList<QByteArray> targets() const
    {
        QList<QByteArray> result;
        for (const RecordedRequest& request : _Service.requests())
            result << request.target;
        return result;
    }
    static bool waitForLoad(QWebView* view)
    {
        QSignalSpy finished(view, &QWebView::loadFinished);
        return finished.wait(20000);
    }

    // The options' file opens in a folder of the test program's own before the key is looked at.
    const std::string _OptionsFolder = openOptionsInTemporaryFolder();
    ScopedOptionsAbsent _Absent{ServiceSettings::CaFileKey};
    TestService _Service;
};

TEST_F(BrowserWidgetTest, ANeverShownBrowserLoadsNothing)
{
    {
        BrowserWidget browser;
        browser.setUrl(page("/appinformation_tab1"));
        QApplication::processEvents();
    }
    EXPECT_TRUE(targets().isEmpty());
}

TEST_F(BrowserWidgetTest, TheFirstShowLoadsTheStartAddressOnceAndLaterAddressesChangeNothing)
{
    BrowserWidget browser;
    browser.setUrl(page("/appinformation_tab1"));
    QSignalSpy finished(browser.webView(), &QWebView::loadFinished);
    browser.show();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(utf8("Wiadomości"), browser.webView()->title());
    EXPECT_EQ(QList<QByteArray>({"/appinformation_tab1"}), targets());

    browser.setUrl(page("/appinformation_tab2"));
    browser.hide();
    browser.show();
    EXPECT_FALSE(finished.wait(1000));
    EXPECT_EQ(QList<QByteArray>({"/appinformation_tab1"}), targets());
}

TEST_F(BrowserWidgetTest, APageOpenedBeforeTheFirstShowStays)
{
    BrowserWidget browser;
    browser.setUrl(page("/appinformation_tab1"));
    browser.webView()->load(QUrl(page("/appinformation_tab2")));
    ASSERT_TRUE(waitForLoad(browser.webView()));
    browser.show();
    QApplication::processEvents();
    EXPECT_FALSE(waitForLoad(browser.webView()));
    EXPECT_EQ(QList<QByteArray>({"/appinformation_tab2"}), targets());
}

TEST_F(BrowserWidgetTest, TheReloadButtonLoadsTheCurrentPageAgain)
{
    BrowserWidget browser;
    browser.setUrl(page("/appinformation_tab2"));
    browser.show();
    ASSERT_TRUE(waitForLoad(browser.webView()));
    QSignalSpy finished(browser.webView(), &QWebView::loadFinished);
    browser.findChild<QToolButton*>("refreshButton")->click();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(QList<QByteArray>({"/appinformation_tab2", "/appinformation_tab2"}), targets());
}

} // namespace
