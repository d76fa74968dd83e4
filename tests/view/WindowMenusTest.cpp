// The main window's menu slots that open web pages, the ticker bar and the data dialogs, and the
// service's survey and message pages.

#include "MainWindowTestSupport.h"
#include "charts/ChartDatabase.h"
#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalDialogs.h"
#include "support/Screenshot.h"
#include "support/TestService.h"

#include "model/Workspace.h"
#include "view/dialogs/AboutDzDialog.h"
#include "view/dialogs/AccountRemainderDialog.h"
#include "view/dialogs/CleanUpDatabaseDialog.h"
#include "view/dialogs/DazorezBarOptionsDialog.h"
#include "view/dialogs/EditSetsListDialog.h"
#include "view/dialogs/ExportDataDialog.h"
#include "view/dialogs/ImportDataDialog.h"
#include "view/dialogs/WebPageDialogs.h"
#include "view/widgets/DazorezBar.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/Messages.h"
#include "vuz/events/NameEvents.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWebFrame>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Where a web view was asked to go (the load itself fails: nothing listens there).
QString requested(QWebView* view)
{
    return view->page()->mainFrame()->requestedUrl().toString();
}

// Port 9 on our own machine: loads are refused at once.
const char* const WebHost = "127.0.0.1:9";

class MenuWindow : public RecordingWindow
{
public:
    using MainWindow::makerPage;

    bool runBarOptions() { return MainWindow::execDazorezBarOptionsDialog(); }

    int eodDownloads = 0;
    int barOptionsRuns = 0;
    bool acceptBarOptions = false;

protected:
    void execEodDataDownloaderDialog() override { ++eodDownloads; }
    bool execDazorezBarOptionsDialog() override
    {
        ++barOptionsRuns;
        return acceptBarOptions;
    }
};

class WindowMenusTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The dialogs read their pictures beside the program, after the database is open.
        _Images.emplace();
        _Options->set("web_host", WebHost);
        _Window = std::make_unique<MenuWindow>();
        _Window->initialize(_Database, _Options);
    }

    std::optional<test::InImagesFolder> _Images;
    std::unique_ptr<MenuWindow> _Window;
};

TEST(HelpAddressTest, TopicSectionAndEdition)
{
    EXPECT_EQ(HelpDialog::helpAddress(u("https://www.example.com/"), u("portfolio_profit_loss"), QString()),
              u("https://www.example.com/apphelp?topic=portfolio_profit_loss&ver=Dazorez Varezavu Edition"));
    EXPECT_EQ(HelpDialog::helpAddress(u("https://www.example.com/"), u("alerts"), u("signals")),
              u("https://www.example.com/apphelp?topic=alerts&section=signals&ver=Dazorez Varezavu Edition"));
}

TEST_F(WindowMenusTest, HelpIsOneFramelessModalDialogThatChangesItsPage)
{
    _Window->MainWindow::showHelp(u("portfolio"), QString());
    const QList<HelpDialog*> dialogs = _Window->findChildren<HelpDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    HelpDialog* help = dialogs[0];
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isModal());
    EXPECT_TRUE(help->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(requested(help->helpWebView),
              u("https://127.0.0.1:9/apphelp?topic=portfolio&ver=Dazorez Varezavu Edition"));
    EXPECT_EQ(help->label->text(), u("Pomoc programu Dazorez"));
    saveScreenshot(*help, "HelpDialog");

    _Window->MainWindow::showHelp(u("alerts"), u("signals"));
    EXPECT_EQ(_Window->findChildren<HelpDialog*>().size(), 1);
    EXPECT_EQ(requested(help->helpWebView),
              u("https://127.0.0.1:9/apphelp?topic=alerts&section=signals&ver=Dazorez Varezavu Edition"));
    help->closePushButton->click();
    EXPECT_FALSE(help->isVisible());

    // No web site set: the dialog opens, and no address is made up for it.
    _Options->set("web_host", "");
    _Window->MainWindow::showHelp(u("quotations"), QString());
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(requested(help->helpWebView),
              u("https://127.0.0.1:9/apphelp?topic=alerts&section=signals&ver=Dazorez Varezavu Edition"));
    help->hide();
}

TEST_F(WindowMenusTest, VersionChangesShownOncePerVersion)
{
    struct Case {
        const char* stored; // null: never shown before
        const char* webHost;
        bool shown;
    };
    const Case cases[] = {
        {nullptr, WebHost, true},
        {"0.9.4.342", WebHost, true},
        {"0.9.4.343", WebHost, false},
        {"0.9.4.342", "", false}, // no web site: no empty page, and not asked again
    };
    _Window.reset(); // one main window at a time
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "absent") + " " + c.webHost);
        _Options->set("update_changes", c.stored ? c.stored : "");
        _Options->save("update_changes");
        _Options->set("web_host", c.webHost);
        MenuWindow window;
        window.initialize(_Database, _Options);
        window.showUpdateChangesDialog();
        const QList<MessageDialog*> dialogs = window.findChildren<MessageDialog*>();
        ASSERT_EQ(dialogs.size(), c.shown ? 1 : 0);
        // Written to the settings file at once, so a run closed before its window shows nothing again.
        ApplicationOptions stored(_Dir.path() + "/data/settings.dat");
        stored.load();
        EXPECT_EQ(stored.textOrEmpty("update_changes"), "0.9.4.343");
        if (!c.shown)
            continue;
        MessageDialog* changes = dialogs[0];
        // Made before the main window shows, it waits for it and then comes up above it, the
        // active window, with the main window as its parent.
        EXPECT_FALSE(changes->isVisible());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(changes->isVisible(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(changes), 5000);
        EXPECT_EQ(changes->parentWidget(), &window);
        EXPECT_TRUE(changes->isWindow());
        EXPECT_EQ(changes->windowTitle(), u("Nowa wersja 0.9.4.343"));
        EXPECT_FALSE(changes->isModal());
        EXPECT_TRUE(changes->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(changes->titleLabel->text(), u("Nowa wersja 0.9.4.343"));
        EXPECT_EQ(requested(changes->messageWebView), u("https://127.0.0.1:9/appupdatechanges?ver=DZSE0.9.4.343"));
        const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
        EXPECT_LE((changes->frameGeometry().center() - centre).manhattanLength(), 1);
        if (!c.stored)
            saveScreenshot(*changes, "VersionChangesDialog");

        // Asked again in the same run: nothing new.
        window.showUpdateChangesDialog();
        EXPECT_EQ(window.findChildren<MessageDialog*>().size(), 1);
        changes->hide();
        window.hide();
    }
}

// Records each delivery of the service's page events, beside the window.
class PageEvents : public Vuz::Receiver
{
public:
    PageEvents()
    {
        setName("WindowMenusTestPageEvents");
        Vuz::Engine::instance()->registerReceiver(this);
        for (const std::string& type : {Vuz::messageTypeId<EvtShowMessage>(), Vuz::messageTypeId<EvtShowSurvey>()}) {
            setHandler(type, this, &PageEvents::onPage);
            Vuz::Engine::instance()->registerEventListener(type, this);
        }
    }
    std::map<std::string, int> deliveries;

private:
    void onPage(Vuz::MessagePtr event)
    {
        if (auto message = std::dynamic_pointer_cast<EvtShowMessage>(event))
            ++deliveries[message->getUrl()];
        if (auto survey = std::dynamic_pointer_cast<EvtShowSurvey>(event))
            ++deliveries[survey->getUrl()];
    }
};

TEST_F(WindowMenusTest, ServicePagesOpenOnlyOverHttpsAndNestedPassesDeliverEachMessageOnce)
{
    ScopedMessageBoxRecorder boxes;
    LogFileCapture log;
    PageEvents events;
    _Window->idleFunction(false);
    Vuz::Engine* engine = Vuz::Engine::instance();

    std::vector<std::string> opened;
    whenOpen<MessageDialog>([&](MessageDialog& dialog) {
        opened.push_back("message " + requested(dialog.messageWebView).toStdString());
        EXPECT_EQ(dialog.parentWidget(), _Window.get());
        EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
        saveScreenshot(dialog, "MessageDialog");
        // While this box waits for the user, the program's passes go on.
        engine->postEvent(std::make_shared<EvtShowMessage>("http://127.0.0.1:9/wiadomosc"));
        engine->postMessage(std::make_shared<MsgShowErrorDialog>("Błąd", "Brak danych."), "MainWindow");
        _Window->idleFunction(false);
        _Window->idleFunction(false);
        dialog.closePushButton->click();
    });
    engine->postEvent(std::make_shared<EvtShowMessage>("https://127.0.0.1:9/wiadomosc?id=7"));
    engine->postEvent(std::make_shared<EvtShowSurvey>("file:///etc/passwd"));
    _Window->idleFunction(false);
    _Window->idleFunction(false);

    EXPECT_EQ(opened, std::vector<std::string>{"message https://127.0.0.1:9/wiadomosc?id=7"});
    EXPECT_EQ(boxes->boxes().size(), 1u);
    const std::map<std::string, int> once = {{"https://127.0.0.1:9/wiadomosc?id=7", 1},
                                             {"http://127.0.0.1:9/wiadomosc", 1},
                                             {"file:///etc/passwd", 1}};
    EXPECT_EQ(events.deliveries, once);
    const std::vector<std::string> lines = log.lines();
    int refusals = 0;
    for (const std::string& line : lines)
        refusals += line.find("not an https address") != std::string::npos;
    EXPECT_EQ(refusals, 2);

    // A survey: "Przypomnij później" closes it without asking the page.
    std::string survey;
    whenOpen<SurveyDialog>([&](SurveyDialog& dialog) {
        survey = requested(dialog.surveyWebView).toStdString();
        saveScreenshot(dialog, "SurveyDialog");
        dialog.laterPushButton->click();
    });
    engine->postEvent(std::make_shared<EvtShowSurvey>("https://127.0.0.1:9/ankieta"));
    _Window->idleFunction(false);
    EXPECT_EQ(survey, "https://127.0.0.1:9/ankieta");
    EXPECT_TRUE(_Window->findChildren<SurveyDialog*>().isEmpty()) << "destroyed after its run";
    EXPECT_TRUE(_Window->findChildren<MessageDialog*>().isEmpty());
}

TEST_F(WindowMenusTest, DownloadOfAllDataAsksFirst)
{
    ScopedMessageBoxRecorder boxes;
    boxes->answerNext(false);
    boxes->answerNext(true);
    _Window->MainWindow::downloadAllTaData();
    EXPECT_EQ(_Window->eodDownloads, 0);
    _Window->MainWindow::downloadAllTaData();
    EXPECT_EQ(_Window->eodDownloads, 1);
    ASSERT_EQ(boxes->boxes().size(), 2u);
    const SystemMessageBoxContent box = boxes->boxes()[0];
    EXPECT_EQ(box.title, "Dazorez - Szukaj");
    EXPECT_EQ(box.text, "Pobieranie danych może potrwać nawet kilka minut, w zależności od szybkości twojego "
                        "komputera/łącza internetowego oraz ostatniej aktualizacji danych. Czy na pewno chcesz "
                        "kontynuować?");
    EXPECT_EQ(box.icon, SystemMessageBoxContent::Icon::Information);
    EXPECT_EQ(box.buttons, SystemMessageBoxContent::Buttons::YesNo);
    EXPECT_EQ(box.defaultButton, SystemMessageBoxContent::DefaultButton::Yes);
    EXPECT_TRUE(box.ofProgramWindow);
}

QList<DazorezBar*> tickerBars()
{
    QList<DazorezBar*> bars;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* bar = qobject_cast<DazorezBar*>(widget))
            bars.push_back(bar);
    return bars;
}

TEST_F(WindowMenusTest, TickerBarToggledAndReloadedAfterItsOptions)
{
    Workspace::instance()->setParam("dazorezbar_set_type", "stock_set");
    Workspace::instance()->setParam("dazorezbar_set_name", "Banki");
    _Window->MainWindow::toggleDazorezBar();
    ASSERT_EQ(tickerBars().size(), 1);
    DazorezBar* bar = tickerBars()[0];
    EXPECT_EQ(bar->parentWidget(), nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->height(), 31);
    EXPECT_EQ(bar->geometry().topLeft(), QGuiApplication::primaryScreen()->geometry().topLeft());
    EXPECT_EQ(bar->width(), QGuiApplication::primaryScreen()->geometry().width());
    EXPECT_EQ(bar->setDisplayName(), "Banki");

    // The options: a rejected dialog leaves the bar as it was, an accepted one reloads it.
    Workspace::instance()->setParam("dazorezbar_set_type", "portfolio");
    Workspace::instance()->setParam("dazorezbar_set_name", "Emerytura");
    _Window->MainWindow::showDazorezBarOptions();
    EXPECT_EQ(bar->setType(), "stock_set");
    _Window->acceptBarOptions = true;
    _Window->MainWindow::showDazorezBarOptions();
    EXPECT_EQ(bar->setType(), "portfolio");
    EXPECT_EQ(bar->setDisplayName(), "Emerytura");

    const QPointer<DazorezBar> gone(bar);
    _Window->MainWindow::toggleDazorezBar();
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(tickerBars().isEmpty());
    // Without a bar, accepted options have nothing to reload.
    _Window->MainWindow::showDazorezBarOptions();
    EXPECT_EQ(_Window->barOptionsRuns, 3);
    Workspace::instance()->removeParam("dazorezbar_set_type");
    Workspace::instance()->removeParam("dazorezbar_set_name");
}

TEST_F(WindowMenusTest, BarLeftShownGoesWithTheWindow)
{
    _Window->MainWindow::toggleDazorezBar();
    const QPointer<DazorezBar> bar(tickerBars().value(0));
    ASSERT_FALSE(bar.isNull());
    _Window.reset();
    EXPECT_TRUE(bar.isNull());
}

TEST_F(WindowMenusTest, DataDialogsRunModallyOncePerCall)
{
    struct Seen {
        QWidget* parent = reinterpret_cast<QWidget*>(1);
        QString title;
    };
    Seen exportSeen;
    Seen importSeen;
    Seen optionsSeen;
    QPointer<QDialog> last;
    auto record = [&last](QDialog& dialog, Seen& seen) {
        seen.parent = dialog.parentWidget();
        seen.title = dialog.windowTitle();
        last = &dialog;
        dialog.reject();
    };
    whenOpen<ExportDataDialog>([&](ExportDataDialog& d) { record(d, exportSeen); });
    _Window->MainWindow::showExportDataDialog();
    EXPECT_TRUE(last.isNull());
    whenOpen<ImportDataDialog>([&](ImportDataDialog& d) { record(d, importSeen); });
    _Window->MainWindow::showImportDataDialog();
    EXPECT_TRUE(last.isNull());
    whenOpen<DazorezBarOptionsDialog>([&](DazorezBarOptionsDialog& d) { record(d, optionsSeen); });
    _Window->runBarOptions();
    EXPECT_TRUE(last.isNull());

    EXPECT_EQ(exportSeen.parent, nullptr);
    EXPECT_EQ(exportSeen.title, u("Eksportuj dane"));
    EXPECT_EQ(importSeen.parent, nullptr);
    EXPECT_EQ(importSeen.title, u("Importuj dane"));
    EXPECT_EQ(optionsSeen.parent, _Window.get());
    EXPECT_EQ(optionsSeen.title, u("Opcje DazorezBar..."));
}

TEST_F(WindowMenusTest, PauseOfInformationDownloadShowsTheOtherButton)
{
    struct Case {
        bool checked;
        const char* icon;
        const char* tip;
    };
    const Case cases[] = {{true, "data/images/play_button_icon.png", "Wznów pobieranie informacji"},
                          {false, "data/images/pause_button_icon.png", "Wstrzymaj pobieranie informacji"}};
    QPushButton* button = _Window->pauseInformationDownloadPushButton;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked);
        _Window->setPauseInformationDownload(c.checked);
        EXPECT_EQ(button->isChecked(), c.checked);
        EXPECT_EQ(button->toolTip(), u(c.tip));
        const QImage expected = QIcon(QString::fromLatin1(c.icon)).pixmap(16, 16).toImage();
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(button->icon().pixmap(16, 16).toImage(), expected);
    }
}

TEST_F(WindowMenusTest, KeptDialogsAreMadeOnceAndTheAccountDialogPerCall)
{
    for (int i = 0; i < 2; ++i) {
        _Window->MainWindow::showAboutDialog();
        _Window->MainWindow::showCleanUpDatabaseDialog();
        _Window->MainWindow::editSetsListDialog();
    }
    const QList<AboutDzDialog*> about = _Window->findChildren<AboutDzDialog*>();
    const QList<CleanUpDatabaseDialog*> cleanUp = _Window->findChildren<CleanUpDatabaseDialog*>();
    const QList<EditSetsListDialog*> sets = _Window->findChildren<EditSetsListDialog*>();
    ASSERT_EQ(about.size(), 1);
    ASSERT_EQ(cleanUp.size(), 1);
    ASSERT_EQ(sets.size(), 1);
    EXPECT_TRUE(about[0]->isVisible());
    EXPECT_FALSE(about[0]->isModal());
    EXPECT_TRUE(cleanUp[0]->isVisible() && cleanUp[0]->isModal());
    EXPECT_TRUE(sets[0]->isVisible() && sets[0]->isModal());
    for (QDialog* dialog : std::initializer_list<QDialog*>{about[0], cleanUp[0], sets[0]})
        dialog->hide();

    int runs = 0;
    QWidget* parent = _Window.get();
    QPointer<QDialog> account;
    for (int i = 0; i < 2; ++i) {
        whenOpen<AccountRemainderDialog>([&](AccountRemainderDialog& dialog) {
            ++runs;
            parent = dialog.parentWidget();
            account = &dialog;
            dialog.reject();
        });
        _Window->MainWindow::showCreateAccountDialog();
        EXPECT_TRUE(account.isNull()) << "destroyed after its run";
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(parent, nullptr);
}

// The pages answer through their own script functions; the page's document title shows what ran.
TEST(WebPageDialogsTest, SurveyClosesOnlyOnAnAcceptedVote)
{
    struct Case {
        const char* script;
        bool closes;
    };
    const Case cases[] = {
        {"function vote() { document.title = 'voted'; return 'ok'; }", true},
        {"function vote() { document.title = 'voted'; return 'later'; }", false},
        {"function vote() { document.title = 'voted'; }", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SurveyDialog survey(nullptr, Qt::FramelessWindowHint);
        survey.surveyWebView->setHtml(QString::fromLatin1("<html><script>%1</script></html>").arg(c.script));
        survey.show();
        survey.votePushButton->click();
        EXPECT_EQ(survey.isVisible(), !c.closes);
    }

    SurveyDialog survey(nullptr, Qt::FramelessWindowHint);
    survey.surveyWebView->setHtml("<html><script>function refuse() { document.title = 'refused'; }</script></html>");
    survey.show();
    survey.refusePushButton->click();
    EXPECT_FALSE(survey.isVisible());
    EXPECT_EQ(survey.surveyWebView->title(), u("refused"));

    survey.surveyWebView->setHtml("<html><script>function refuse() { document.title = 'refused'; }</script></html>");
    survey.show();
    survey.laterPushButton->click();
    EXPECT_FALSE(survey.isVisible());
    EXPECT_TRUE(survey.surveyWebView->title().isEmpty()) << "later asks the page nothing";
}

TEST(WebPageDialogsTest, MessageTellsThePageItWasReadAndClosesEvenWithoutIt)
{
    MessageDialog message(nullptr, Qt::FramelessWindowHint);
    message.messageWebView->setHtml("<html><script>function received() { document.title = 'read'; }</script></html>");
    message.show();
    message.closePushButton->click();
    EXPECT_FALSE(message.isVisible());
    EXPECT_EQ(message.messageWebView->title(), u("read"));

    message.messageWebView->setHtml("<html><body>Bez funkcji</body></html>");
    message.show();
    message.closePushButton->click();
    EXPECT_FALSE(message.isVisible());
}

// The pages come over TLS with the server's certificate checked: our own service is trusted only
// through the CA file of the settings.
TEST_F(WindowMenusTest, HelpPageComesOverCheckedTls)
{
    TestService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    _Window.reset();
    struct Case {
        bool trusted;
        std::vector<QByteArray> requests;
    };
    const Case cases[] = {
        {true, {"/apphelp?topic=portfolio&ver=Dazorez%20Varezavu%20Edition"}},
        {false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trusted);
        ASSERT_TRUE(service.clearRequests());
        _Options->set("web_host", "127.0.0.1:" + std::to_string(service.port()));
        _Options->set("service_ca_file", c.trusted ? service.caCertificatePath().toStdString() : "");
        MenuWindow window;
        window.initialize(_Database, _Options);
        window.MainWindow::showHelp(u("portfolio"), QString());
        HelpDialog* help = window.findChildren<HelpDialog*>().value(0);
        ASSERT_NE(help, nullptr);
        QSignalSpy finished(help->helpWebView, &QWebView::loadFinished);
        ASSERT_TRUE(finished.wait(20000));
        std::vector<QByteArray> targets;
        for (const RecordedRequest& request : service.requests())
            targets.push_back(request.target);
        EXPECT_EQ(targets, c.requests);
        help->hide();
    }
    _Options->set("service_ca_file", "");
}

} // namespace
