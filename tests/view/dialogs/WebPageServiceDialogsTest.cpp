// The help, message and survey dialogs on pages of our test service: the help address, and the
// page functions the dialogs call, as the service sees them.

#include "view/dialogs/WebPageDialogs.h"

#include "../charts/ChartDatabase.h"
#include "../support/Screenshot.h"
#include "support/TestService.h"
#include "view/SecureWebAccess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class WebPageServiceDialogsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        _Service = std::make_unique<TestService>();
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
    }
    static void TearDownTestSuite() { _Service.reset(); }
    void SetUp() override { ASSERT_TRUE(_Service->clearRequests()); }

    static QString page(const QString& path) { return QString("https://127.0.0.1:%1%2").arg(_Service->port()).arg(path); }

    // Loads the page into the dialog's view over the program's TLS settings and shows the dialog.
    static void open(QDialog& dialog, QWebView* view, const std::function<void()>& load)
    {
        SecureWebAccess::install(view, _Service->caCertificatePath().toStdString());
        QSignalSpy finished(view, &QWebView::loadFinished);
        load();
        dialog.show();
        ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));
        ASSERT_TRUE(finished.first().first().toBool());
    }

    // The page functions called, as the service recorded them.
    static QStringList calls()
    {
        QStringList found;
        for (const RecordedRequest& request : _Service->requests()) {
            if (request.path == "/dazorez/strona/wywolanie")
                found << QString::fromLatin1(request.target.mid(request.target.indexOf("call=") + 5));
        }
        return found;
    }

    test::InImagesFolder _Images;
    static std::unique_ptr<TestService> _Service;
};

std::unique_ptr<TestService> WebPageServiceDialogsTest::_Service;

} // namespace

TEST_F(WebPageServiceDialogsTest, TheHelpAddressNamesTheTopicTheSectionWhenGivenAndTheEdition)
{
    struct Case
    {
        const char* topic;
        const char* section;
        const char* address;
    };
    const Case cases[] = {
        {"wykres", "wskazniki", "https://127.0.0.1:9/apphelp?topic=wykres&section=wskazniki&ver=Dazorez Varezavu Edition"},
        {"wykres", "", "https://127.0.0.1:9/apphelp?topic=wykres&ver=Dazorez Varezavu Edition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(QString(c.address), HelpDialog::helpAddress("https://127.0.0.1:9/", c.topic, c.section));
    }
}

TEST_F(WebPageServiceDialogsTest, HelpShowsTheTopicsPageAndIsReusedForTheNext)
{
    HelpDialog dialog(nullptr, Qt::FramelessWindowHint);
    dialog.setSite(page("/"));
    open(dialog, dialog.helpWebView, [&] { dialog.showHelp("portfel", "dywidendy"); });
    EXPECT_EQ(QString::fromUtf8("Pomoc: portfel"), dialog.helpWebView->title());
    ASSERT_FALSE(_Service->requests().isEmpty());
    EXPECT_EQ(QByteArray("/apphelp?topic=portfel&section=dywidendy&ver=Dazorez%20Varezavu%20Edition"),
              _Service->requests().last().target);
    EXPECT_TRUE(dialog.progressBar->isHidden());
    dialog.resize(640, 600);
    saveScreenshot(dialog, "HelpDialog");

    QSignalSpy finished(dialog.helpWebView, &QWebView::loadFinished);
    dialog.showHelp("alerty", "");
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(QString::fromUtf8("Pomoc: alerty"), dialog.helpWebView->title());
    dialog.closePushButton->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(WebPageServiceDialogsTest, ClosingAMessageTellsThePageItWasReceived)
{
    MessageDialog dialog(nullptr, Qt::FramelessWindowHint);
    open(dialog, dialog.messageWebView, [&] { dialog.setUrl(page("/dazorez/wiadomosc")); });
    EXPECT_TRUE(calls().isEmpty());
    dialog.resize(550, 343);
    saveScreenshot(dialog, "MessageDialog");
    dialog.closePushButton->click();
    EXPECT_EQ(QStringList({"received"}), calls());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(WebPageServiceDialogsTest, AVoteClosesTheSurveyOnlyWhenThePageAnswersOk)
{
    struct Case
    {
        const char* answer;
        bool closes;
    };
    for (const Case c : {Case{"ok", true}, Case{"pozniej", false}, Case{"OK", false}}) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(_Service->clearRequests());
        SurveyDialog dialog(nullptr, Qt::FramelessWindowHint);
        open(dialog, dialog.surveyWebView, [&] { dialog.setUrl(page(QString("/dazorez/ankieta?glos=") + c.answer)); });
        dialog.votePushButton->click();
        EXPECT_EQ(QStringList({"vote"}), calls());
        EXPECT_EQ(!c.closes, dialog.isVisible());
    }
}

TEST_F(WebPageServiceDialogsTest, LaterClosesWithoutCallingThePageAndRefusingCallsRefuse)
{
    {
        SurveyDialog dialog(nullptr, Qt::FramelessWindowHint);
        open(dialog, dialog.surveyWebView, [&] { dialog.setUrl(page("/dazorez/ankieta")); });
        dialog.resize(485, 550);
        saveScreenshot(dialog, "SurveyDialog");
        ASSERT_TRUE(_Service->clearRequests());
        dialog.laterPushButton->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(calls().isEmpty());
    }
    SurveyDialog dialog(nullptr, Qt::FramelessWindowHint);
    open(dialog, dialog.surveyWebView, [&] { dialog.setUrl(page("/dazorez/ankieta")); });
    ASSERT_TRUE(_Service->clearRequests());
    dialog.refusePushButton->click();
    EXPECT_EQ(QStringList({"refuse"}), calls());
    EXPECT_FALSE(dialog.isVisible());
}

// Each web page dialog's window carries a title of its own, where the task bar and the window list
// show it, not the download dialog's; a message given a title carries it in the window's title too.
TEST_F(WebPageServiceDialogsTest, EachDialogsWindowCarriesItsOwnTitle)
{
    HelpDialog help(nullptr, Qt::FramelessWindowHint);
    MessageDialog message(nullptr, Qt::FramelessWindowHint);
    SurveyDialog survey(nullptr, Qt::FramelessWindowHint);
    const std::vector<std::pair<QWidget*, const char*>> titles = {
        {&help, "Pomoc programu Dazorez"}, {&message, "Wiadomość"}, {&survey, "Ankieta"}};
    for (const auto& [dialog, title] : titles)
        EXPECT_EQ(dialog->windowTitle().toStdString(), title) << dialog->objectName().toStdString();
    message.setTitle(QStringLiteral("Nowa wersja 0.9.4.343"));
    EXPECT_EQ(message.windowTitle().toStdString(), "Nowa wersja 0.9.4.343");
    EXPECT_EQ(message.titleLabel->text().toStdString(), "Nowa wersja 0.9.4.343");
}
