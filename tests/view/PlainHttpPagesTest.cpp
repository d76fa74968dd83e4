// The web views load https pages only: a page of our test service that sends them on to a plain
// http address shows the program's page of a failed load in every kind of view, and nothing goes
// to that address; a download asked for over http is refused the same way. The browser page,
// which opens whatever address the user gives, is the one view that follows.

#include "view/AdvertismentWebWidget.h"
#include "view/ProgramWebView.h"
#include "view/SecureWebAccess.h"
#include "view/ShareProfileWebWidget.h"
#include "view/menutabs/NewsDialogWebView.h"

#include "charts/ChartDatabase.h"
#include "support/Screenshot.h"
#include "support/TestService.h"

#include <gtest/gtest.h>

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebFrame>
#include <QWebPage>

#include <functional>
#include <memory>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const PlainText = "Strona bez szyfrowania";
const char* const FailedLoad = "Nie można wyświetlić strony";

// A plain HTTP site on 127.0.0.1: every request is answered with a page and counted.
class PlainSite
{
public:
    PlainSite()
    {
        QObject::connect(&_Server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = _Server.nextPendingConnection()) {
                ++_Requests;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().isEmpty() && socket->property("answered").isNull()) {
                        socket->setProperty("answered", true);
                        socket->write(QByteArray("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n"
                                                 "<html><body>")
                                      + PlainText + "</body></html>");
                        socket->disconnectFromHost();
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        _Server.listen(QHostAddress::LocalHost);
    }
    QString address(const char* path) const
    {
        return QString("http://127.0.0.1:%1%2").arg(_Server.serverPort()).arg(path);
    }
    int requests() const { return _Requests; }

private:
    QTcpServer _Server;
    int _Requests = 0;
};

class PlainHttpPagesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        _Service = std::make_unique<TestService>();
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
    }
    static void TearDownTestSuite() { _Service.reset(); }

    // Our service's page that answers 302 to the address.
    static QUrl redirectTo(const QString& address)
    {
        QUrl url(QString("https://127.0.0.1:%1/dazorez/przekierowanie").arg(_Service->port()));
        QUrlQuery query;
        query.addQueryItem("do", QString::fromLatin1(QUrl::toPercentEncoding(address)));
        url.setQuery(query);
        return url;
    }

    // Loads the address in the view and waits for the end of the load; the text the view shows.
    static QString shownAfterLoading(QWebView& view, const QUrl& address, bool& loaded)
    {
        QSignalSpy finished(&view, &QWebView::loadFinished);
        view.load(address);
        EXPECT_TRUE(finished.wait(20000));
        loaded = !finished.isEmpty() && finished.first().first().toBool();
        return view.page()->mainFrame()->toPlainText();
    }

    static std::string ca() { return _Service->caCertificatePath().toStdString(); }

    test::InImagesFolder _Images;
    PlainSite _Plain;
    static std::unique_ptr<TestService> _Service;
};

std::unique_ptr<TestService> PlainHttpPagesTest::_Service;

TEST_F(PlainHttpPagesTest, ARedirectToPlainHttpShowsTheFailedLoadPageInEveryKindOfView)
{
    struct Kind
    {
        const char* name;
        std::function<std::unique_ptr<QWebView>()> make;
    };
    const std::vector<Kind> kinds = {
        {"a page of the program (help, books, news item, messages)",
         [] { return std::make_unique<ProgramWebView>(nullptr); }},
        {"the advert of the buy and sell dialogs",
         [] {
             auto view = std::make_unique<AdvertismentWebWidget>(nullptr);
             view->resize(AdvertismentWebWidget::FullWidth, 100); // no local banner in place of a failure
             return view;
         }},
        {"a news tab of the welcome page", [] { return std::make_unique<NewsDialogWebView>(nullptr); }},
        {"the company profile", [] { return std::make_unique<ShareProfileWebWidget>(nullptr); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<QWebView> view = kind.make();
        SecureWebAccess::install(view.get(), ca());
        bool loaded = true;
        const QString shown = shownAfterLoading(*view, redirectTo(_Plain.address("/strona")), loaded);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(shown.contains(QString::fromUtf8(FailedLoad))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(PlainText));
        EXPECT_EQ(0, _Plain.requests());
    }

    // The same page asked for at once over http.
    ProgramWebView view(nullptr);
    SecureWebAccess::install(&view, ca());
    view.resize(800, 400);
    view.show();
    bool loaded = true;
    EXPECT_TRUE(
        shownAfterLoading(view, QUrl(_Plain.address("/strona")), loaded).contains(QString::fromUtf8(FailedLoad)));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(0, _Plain.requests());
    saveScreenshot(view, "PlainHttpPage-refused");
}

TEST_F(PlainHttpPagesTest, ADownloadOverPlainHttpIsRefusedWithoutARequest)
{
    ProgramWebView view(nullptr);
    SecureWebAccess::install(&view, ca());
    std::unique_ptr<QNetworkReply> reply(
        view.page()->networkAccessManager()->get(QNetworkRequest(QUrl(_Plain.address("/raport.pdf")))));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_NE(QNetworkReply::NoError, reply->error());
    EXPECT_TRUE(reply->readAll().isEmpty());
    EXPECT_EQ(0, _Plain.requests());
}

// The browser page's views take plain http: the same redirect reaches the plain site, which shows
// that the refusals above are the access's own and not a connection that failed.
TEST_F(PlainHttpPagesTest, TheBrowserPageFollowsTheRedirectToPlainHttp)
{
    ProgramWebView view(nullptr);
    SecureWebAccess::install(&view, ca(), SecureWebAccess::PlainHttp::Allowed);
    bool loaded = false;
    const QString shown = shownAfterLoading(view, redirectTo(_Plain.address("/strona")), loaded);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(shown.contains(PlainText)) << shown.toStdString();
    // The page itself, and at times the site's icon after it.
    EXPECT_GE(_Plain.requests(), 1);
}

} // namespace
