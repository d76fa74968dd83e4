// New windows asked for by the pages of the advert and profile views, and the advert's local
// banner: against our test service and the program's clock.

#include "view/AdvertismentWebWidget.h"
#include "view/OpenAdvert.h"
#include "view/SecureWebAccess.h"
#include "view/ShareProfileWebWidget.h"

#include "charts/ChartDatabase.h"
#include "support/TestService.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/Clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebFrame>
#include <QWebSettings>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <memory>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class Advert : public AdvertismentWebWidget
{
public:
    Advert() : AdvertismentWebWidget(nullptr) {}
    using AdvertismentWebWidget::createWindow;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        AdvertismentWebWidget::paintEvent(event);
    }
};

class Profile : public ShareProfileWebWidget
{
public:
    using ShareProfileWebWidget::createWindow;
};

boost::posix_time::ptime at(int seconds)
{
    return boost::posix_time::ptime(boost::gregorian::date(2014, 5, 12), boost::posix_time::seconds(8 * 3600 + seconds));
}

// Whether a new-window request at that time gives a window; the window is released at once.
template <class View>
bool windowAt(View& view, int seconds)
{
    Clock::setUniversalTime(at(seconds));
    std::unique_ptr<QWebView> window(view.createWindow(QWebPage::WebBrowserWindow));
    return window != nullptr;
}

class WebViewWindowsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        _Service = std::make_unique<TestService>();
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
    }
    static void TearDownTestSuite() { _Service.reset(); }
    void SetUp() override { ASSERT_TRUE(_Service->clearRequests()); }
    void TearDown() override { Clock::useSystemTime(); }

    static QString page(const char* path) { return QString("https://127.0.0.1:%1%2").arg(_Service->port()).arg(path); }

    test::InImagesFolder _Images;
    static std::unique_ptr<TestService> _Service;
};

std::unique_ptr<TestService> WebViewWindowsTest::_Service;

template <class View>
void expectOneWindowEveryThreeSeconds()
{
    View view;
    EXPECT_TRUE(windowAt(view, 0));
    EXPECT_FALSE(windowAt(view, 2));
    EXPECT_TRUE(windowAt(view, 3));
    // The clock set back behind the last window: nothing until it passes that time by 3 s.
    EXPECT_FALSE(windowAt(view, 1));
    EXPECT_FALSE(windowAt(view, 5));
    EXPECT_TRUE(windowAt(view, 6));
    // Each view counts for itself.
    View other;
    EXPECT_TRUE(windowAt(other, 6));
}

} // namespace

TEST_F(WebViewWindowsTest, AdvertGivesAtMostOneWindowEveryThreeSeconds)
{
    expectOneWindowEveryThreeSeconds<Advert>();
}

TEST_F(WebViewWindowsTest, ProfileGivesAtMostOneWindowEveryThreeSeconds)
{
    expectOneWindowEveryThreeSeconds<Profile>();
}

TEST_F(WebViewWindowsTest, OnlyTheFirstAddressOfAWindowIsOpenedAndTheWindowLoadsNothing)
{
    Advert view;
    std::vector<QUrl> opened;
    view.setLinkOpener([&opened](const QUrl& url) { opened.push_back(url); });
    QPointer<OpenAdvert> window = qobject_cast<OpenAdvert*>(view.createWindow(QWebPage::WebBrowserWindow));
    ASSERT_NE(nullptr, window.data());
    QSignalSpy links(window.data(), &OpenAdvert::openLink);
    window->openAdvert(QUrl(page("/zewnetrzne/pierwsza")));
    window->openAdvert(QUrl(page("/zewnetrzne/druga")));
    EXPECT_EQ(1, links.count());
    EXPECT_EQ(std::vector<QUrl>({QUrl(page("/zewnetrzne/pierwsza"))}), opened);
    // Released once its address is handed on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(WebViewWindowsTest, APageAskingForAWindowHandsItsAddressOnWithoutLoadingIt)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<QWebView>(std::vector<QUrl>&)> make;
    };
    const Case cases[] = {
        {"advert",
         [](std::vector<QUrl>& opened) {
             auto view = std::make_unique<Advert>();
             view->setLinkOpener([&opened](const QUrl& url) { opened.push_back(url); });
             return std::unique_ptr<QWebView>(std::move(view));
         }},
        {"profile",
         [](std::vector<QUrl>& opened) {
             auto view = std::make_unique<Profile>();
             view->setLinkOpener([&opened](const QUrl& url) { opened.push_back(url); });
             return std::unique_ptr<QWebView>(std::move(view));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(_Service->clearRequests());
        std::vector<QUrl> opened;
        std::unique_ptr<QWebView> view = c.make(opened);
        view->settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, true);
        view->setHtml(QStringLiteral("<html><body>Reklama</body></html>"));
        const QString target = page("/zewnetrzne/reklamodawca");
        view->page()->mainFrame()->evaluateJavaScript(QStringLiteral("window.open('%1');").arg(target));
        QTest::qWait(300);
        EXPECT_EQ(std::vector<QUrl>({QUrl(target)}), opened);
        EXPECT_TRUE(_Service->requests().isEmpty());
    }
}

TEST_F(WebViewWindowsTest, ASmallAdvertThatFailsShowsTheLocalBannerOnceAFullOneKeepsItsPage)
{
    struct Case
    {
        int width;
        bool banner;
    };
    for (const Case c : {Case{468, true}, Case{750, false}}) {
        SCOPED_TRACE(c.width);
        Advert view;
        view.resize(c.width, c.width == 750 ? 100 : 60);
        SecureWebAccess::install(&view, _Service->caCertificatePath().toStdString());
        QSignalSpy finished(&view, &QWebView::loadFinished);
        view.load(QUrl(page("/dazorez/reklama_zepsuta.html")));
        ASSERT_TRUE(finished.wait(20000));
        EXPECT_FALSE(finished.first().first().toBool());
        if (c.banner) {
            ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished.count() >= 2; }, 20000));
            QTest::qWait(500);
            ASSERT_EQ(2, finished.count());
            EXPECT_TRUE(finished.last().first().toBool());
            EXPECT_TRUE(view.url().toString().endsWith("data/images/velmora_banner_small.html")) << view.url().toString().toStdString();
        } else {
            QTest::qWait(500);
            EXPECT_EQ(1, finished.count());
            EXPECT_FALSE(view.url().toString().contains("velmora"));
        }
    }
}

TEST_F(WebViewWindowsTest, AFailingLocalBannerIsNotTriedAgain)
{
    Advert view;
    view.resize(468, 60);
    QSignalSpy finished(&view, &QWebView::loadFinished);
    {
        // Without the banner file beside the program the fallback fails too.
        Testing::ScopedCurrentDir elsewhere{std::string(DZ_TEST_SOURCE_DIR)};
        view.load(QUrl(page("/dazorez/reklama_zepsuta.html")));
        ASSERT_TRUE(finished.wait(20000));
        QTest::qWait(800);
    }
    EXPECT_LE(finished.count(), 2);
}

TEST_F(WebViewWindowsTest, ADisabledAdvertNeitherPaintsNorTakesInput)
{
    Advert view;
    view.resize(468, 60);
    QSignalSpy finished(&view, &QWebView::loadFinished);
    view.setHtml(QStringLiteral("<html><body style='background:#ff0000' "
                                "onkeypress='document.title = document.title + \"k\"'>Reklama</body></html>"));
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.paints = 0;
    view.repaint();
    EXPECT_EQ(1, view.paints);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&view, &key);
    EXPECT_EQ(QString("k"), view.title());

    view.setEnabled(false);
    view.paints = 0;
    view.repaint();
    EXPECT_EQ(0, view.paints);
    QApplication::sendEvent(&view, &key);
    EXPECT_EQ(QString("k"), view.title());
}

TEST_F(WebViewWindowsTest, AMouseMoveOverAnAdvertMarksTheUserActive)
{
    Advert view;
    view.resize(468, 60);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ApplicationStatus::instance()->clearUserActivity();
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    EXPECT_TRUE(ApplicationStatus::instance()->userActivity());
}
