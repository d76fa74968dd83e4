#include "MainWindowTestSupport.h"

#include "model/Workspace.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/LogManager.h"
#include "view/SecureWebAccess.h"
#include "view/dialogs/AddToPortfolioDialog.h"
#include "view/dialogs/EditPortfoliosListDialog.h"
#include "view/dialogs/LogDialog.h"
#include "view/menutabs/InformationTab.h"
#include "view/menutabs/PortfolioTab.h"
#include "view/menutabs/PortfolioWindowHooks.h"
#include "view/widgets/PortfolioTableView.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/Messages.h"
#include "vuz/events/NameEvents.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWebPage>
#include <QWebView>

#include <atomic>
#include <set>
#include <thread>

using namespace Dazorez;
using namespace Dazorez::Testing;

class MainWindowTest : public MainWindowFixture
{
protected:
    static void pass(RecordingWindow& window, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            window.idleFunction(false);
    }
};

// The window watches the program's events only from a move over the charts to the first move off
// them, which puts the read-out back: an idle program's timer events do not pass its filter.
TEST_F(MainWindowTest, WatchesEventsOnlyFromAMoveOverTheChartsToOneOffThem)
{
    class CountingWindow : public RecordingWindow
    {
    public:
        int seen = 0;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            ++seen;
            return RecordingWindow::eventFilter(watched, event);
        }
    };
    CountingWindow window;
    window.initialize(_Database, _Options);
    QObject target;
    QTimerEvent timer(1);
    QCoreApplication::sendEvent(&target, &timer);
    EXPECT_EQ(window.seen, 0);

    window.mouseMoved(1, 1);
    QCoreApplication::sendEvent(&target, &timer);
    EXPECT_EQ(window.seen, 1);
    // Still over the chart area (the move goes up to the window through the filter): the watch
    // goes on.
    const QPoint inside(2, 2);
    QMouseEvent over(QEvent::MouseMove, inside, window.tab->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(window.tab, &over);
    int seen = window.seen;
    QCoreApplication::sendEvent(&target, &timer);
    EXPECT_EQ(window.seen, seen + 1);

    const QPoint outside(-5, -5);
    QMouseEvent off(QEvent::MouseMove, outside, window.tab->mapToGlobal(outside), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &off);
    seen = window.seen;
    QCoreApplication::sendEvent(&target, &timer);
    QCoreApplication::sendEvent(&window, &off);
    EXPECT_EQ(window.seen, seen);
}

TEST_F(MainWindowTest, InstanceIsOneWindowBuiltOnce)
{
    std::shared_ptr<MainWindow> first = MainWindow::instance();
    std::shared_ptr<MainWindow> second = MainWindow::instance();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(1, QApplication::topLevelWidgets().count(first.get()));
    first.reset();
    second.reset();
    MainWindow::releaseInstance();
}

TEST_F(MainWindowTest, EveryRunStartsOnlineWithoutStoringIt)
{
    _Options->set("offline_mode", "1");
    _Options->save("offline_mode");
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    EXPECT_EQ("0", _Options->get<std::string>("offline_mode"));

    ApplicationOptions stored(_Dir.path() + "/data/settings.dat");
    stored.load();
    EXPECT_EQ("1", stored.get<std::string>("offline_mode"));
}

// The window's advert view, hidden and loading nothing, is set up like every other web view.
TEST_F(MainWindowTest, TheHiddenAdvertGoesOverTheProgramsTlsSettingsAndOnlyToHttpsAddresses)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    EXPECT_TRUE(window->advertWidget->isHidden());
    const auto* access = qobject_cast<SecureWebAccess*>(window->advertisementsWebView->page()->networkAccessManager());
    ASSERT_NE(nullptr, access);
    EXPECT_TRUE(access->allows(QUrl("https://127.0.0.1:9/reklama.html")));
    EXPECT_FALSE(access->allows(QUrl("http://127.0.0.1:9/reklama.html")));
}

TEST_F(MainWindowTest, ReceiverHandlesItsSevenMessageTypes)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    EXPECT_TRUE(Vuz::Engine::instance()->isRegistered("MainWindow"));
    const std::set<std::string> expected = {
        Vuz::messageTypeId<MsgShowErrorDialog>(),  Vuz::messageTypeId<EvtPortfolioContentChanged>(),
        Vuz::messageTypeId<EvtSetContentChanged>(), Vuz::messageTypeId<EvtShareListChanged>(),
        Vuz::messageTypeId<EvtEnableOfflineMode>(), Vuz::messageTypeId<EvtShowSurvey>(),
        Vuz::messageTypeId<EvtShowMessage>(),
    };
    const std::vector<std::string> types = window->handlerTypes();
    EXPECT_EQ(expected, std::set<std::string>(types.begin(), types.end()));

    // Subscribed as well: posted events reach the window in the next pass. What the window
    // listed while it was set up is not counted.
    pass(*window);
    window->shareLists = 0;
    Vuz::Engine::instance()->postEvent(std::make_shared<EvtShareListChanged>());
    Vuz::Engine::instance()->postEvent(std::make_shared<EvtEnableOfflineMode>());
    pass(*window);
    EXPECT_EQ(1, window->shareLists);
    EXPECT_EQ("1", _Options->get<std::string>("offline_mode"));
    EXPECT_EQ(QString::fromUtf8("Przełącz w tryb online"), window->action_SwitchOfflineOnlineMode->text());
}

TEST_F(MainWindowTest, DestroyedWindowLeavesTheEngineAndTheListenerSets)
{
    {
        std::unique_ptr<RecordingWindow> window = initializedWindow();
    }
    EXPECT_FALSE(Vuz::Engine::instance()->isRegistered("MainWindow"));
    // A status change after the window is gone reaches no destroyed listener.
    const int before = ApplicationStatus::instance()->status();
    ApplicationStatus::instance()->setStatus(before == 0 ? 1 : 0);
    ApplicationStatus::instance()->setStatus(before);
    _Database->publishEodShareChanged("KGHM", "KGH");
    // A second window registers again under the same name.
    std::unique_ptr<RecordingWindow> again = initializedWindow();
    EXPECT_TRUE(Vuz::Engine::instance()->isRegistered("MainWindow"));
}

TEST_F(MainWindowTest, RestoresTheCurrentTabByPageName)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"optionsQuotationsTab", "optionsQuotationsTab"},
        {"optionsSearchTab", "optionsSearchTab"},
        {"optionsBooksTab", "optionsTaTab"}, // built but not on the tab bar
        {"noSuchPage", "optionsTaTab"},
        {"", "optionsTaTab"},
    };
    for (const auto& c : cases) {
        Workspace::instance()->setParam("current_tab", c.first);
        std::unique_ptr<RecordingWindow> window = initializedWindow();
        EXPECT_EQ(c.second, window->optionsTabWidget->currentWidget()->objectName()) << c.first;
    }
}

TEST_F(MainWindowTest, IdlePassWorksOffOneEntryPerQueue)
{
    struct Case {
        const char* what;
        std::function<void(RecordingWindow&)> before;
        int passes;
        std::function<void(RecordingWindow&)> check;
    };
    const DataTablePtr first = std::make_shared<DataTable>();
    const DataTablePtr second = std::make_shared<DataTable>();
    const std::vector<Case> cases = {
        {"three entries of each queue, one pass",
         [&](RecordingWindow& w) {
             for (int i = 0; i < 3; ++i) {
                 w.indicesListUpdated(i == 0 ? first : second);
                 w.eodQuotationUpdated("KGHM");
                 Vuz::Engine::instance()->postEvent(std::make_shared<EvtShareListChanged>());
             }
         },
         1,
         [&](RecordingWindow& w) {
             EXPECT_EQ(std::vector<DataTablePtr>{first}, w.indices);
             EXPECT_EQ(std::vector<std::string>{"KGHM"}, w.eods);
             EXPECT_EQ(1, w.shareLists);
         }},
        {"three end-of-day notices of one name, three passes",
         [](RecordingWindow& w) {
             for (int i = 0; i < 3; ++i)
                 w.eodQuotationUpdated("PKOBP");
         },
         3, [](RecordingWindow& w) { EXPECT_EQ(std::vector<std::string>(3, "PKOBP"), w.eods); }},
        {"the three end-of-day kinds share one queue in order",
         [](RecordingWindow& w) {
             w.eodIndexQuotationUpdated("WIG20");
             w.eodNewConnectQuotationUpdated("ATOMIC");
             w.eodQuotationUpdated("KGHM");
         },
         4, [](RecordingWindow& w) { EXPECT_EQ((std::vector<std::string>{"WIG20", "ATOMIC", "KGHM"}), w.eods); }},
        {"a status queued before the first pass is shown by it",
         [](RecordingWindow&) {}, 1,
         [](RecordingWindow& w) {
             EXPECT_EQ(std::vector<int>{ApplicationStatus::instance()->status()}, w.statuses);
         }},
        {"a status other than a change is not queued",
         [](RecordingWindow& w) { w.onApplicationStatus(3); }, 2,
         [](RecordingWindow& w) { EXPECT_EQ(1u, w.statuses.size()); }},
        {"a selection asked for before the first pass waits for the second",
         [](RecordingWindow& w) { w.selectShareOnIdle("KGHM"); }, 1,
         [](RecordingWindow& w) {
             EXPECT_TRUE(w.selections.empty());
             w.idleFunction(false);
             EXPECT_EQ(std::vector<std::string>{"KGHM"}, w.selections);
             w.idleFunction(false);
             EXPECT_EQ(1u, w.selections.size()) << "the request is emptied";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _Options = std::make_shared<ApplicationOptions>(_Dir.path() + "/data/settings.dat");
        std::unique_ptr<RecordingWindow> window = initializedWindow();
        // Only what the queues hand on is counted, not what the window listed while set up.
        window->shareLists = 0;
        c.before(*window);
        pass(*window, c.passes);
        c.check(*window);
    }
}

TEST_F(MainWindowTest, FirstPassMarksTheRunInitialisedInMemoryOnly)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    EXPECT_FALSE(_Options->contains("is_initialized"));
    pass(*window);
    EXPECT_TRUE(_Options->contains("is_initialized"));

    ApplicationOptions stored(_Dir.path() + "/data/settings.dat");
    stored.load();
    EXPECT_FALSE(stored.contains("is_initialized"));
}

TEST_F(MainWindowTest, SelectionAskedForAtShowIsServedByTheNextPass)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    pass(*window);
    window->selectShareOnMainWindowShow("CDPROJEKT");
    pass(*window);
    EXPECT_TRUE(window->selections.empty()) << "not before the window is shown";
    window->show();
    pass(*window);
    EXPECT_EQ(std::vector<std::string>{"CDPROJEKT"}, window->selections);
    window->hide();
    window->show();
    pass(*window);
    EXPECT_EQ(1u, window->selections.size()) << "asked for once, served once";
}

TEST_F(MainWindowTest, ScheduledPassesKeepRunning)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    window->scheduleIdleFunction();
    window->eodQuotationUpdated("A");
    window->eodQuotationUpdated("B");
    window->eodQuotationUpdated("C");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->eods.size() == 3; }, 20000));
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), window->eods);
}

// Download and status threads report while the GUI thread runs passes: nothing is lost,
// nothing is applied twice, and each queue keeps its order.
TEST_F(MainWindowTest, ListenersCalledFromFourThreadsWhilePassesRun)
{
    constexpr int Calls = 10000;
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    pass(*window);
    window->statuses.clear();

    std::vector<DataTablePtr> tables;
    for (int i = 0; i < Calls; ++i)
        tables.push_back(std::make_shared<DataTable>());
    std::shared_ptr<ApplicationStatus> status = ApplicationStatus::instance();
    const int start = status->status();

    std::atomic<int> running{4};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        for (int i = 0; i < Calls; ++i)
            window->indicesListUpdated(tables[i]);
        --running;
    });
    threads.emplace_back([&] {
        // Each call is a change, so each reaches the window once.
        for (int i = 0; i < Calls; ++i)
            status->setStatus(i % 2 == 0 ? (start == 0 ? 1 : 0) : start);
        --running;
    });
    threads.emplace_back([&] {
        for (int i = 0; i < Calls; ++i)
            window->eodQuotationUpdated("a" + std::to_string(i));
        --running;
    });
    threads.emplace_back([&] {
        for (int i = 0; i < Calls; ++i) {
            if (i % 2 == 0)
                window->eodIndexQuotationUpdated("b" + std::to_string(i));
            else
                window->eodNewConnectQuotationUpdated("b" + std::to_string(i));
        }
        --running;
    });
    while (running > 0)
        window->idleFunction(false);
    for (std::thread& thread : threads)
        thread.join();
    while (window->indices.size() < tables.size() || window->eods.size() < 2u * Calls || window->statuses.size() < Calls) {
        const size_t before = window->indices.size() + window->eods.size() + window->statuses.size();
        window->idleFunction(false);
        ASSERT_LT(before, window->indices.size() + window->eods.size() + window->statuses.size()) << "a pass took nothing";
    }
    pass(*window, 3);

    EXPECT_EQ(tables, window->indices);
    std::vector<int> expectedStatuses;
    for (int i = 0; i < Calls; ++i)
        expectedStatuses.push_back(i % 2 == 0 ? (start == 0 ? 1 : 0) : start);
    EXPECT_EQ(expectedStatuses, window->statuses);
    std::vector<std::string> a, b;
    for (const std::string& name : window->eods)
        (name[0] == 'a' ? a : b).push_back(name);
    ASSERT_EQ(static_cast<size_t>(Calls), a.size());
    ASSERT_EQ(static_cast<size_t>(Calls), b.size());
    for (int i = 0; i < Calls; ++i) {
        EXPECT_EQ("a" + std::to_string(i), a[i]);
        EXPECT_EQ("b" + std::to_string(i), b[i]);
    }
}

TEST_F(MainWindowTest, MenuActionsReachTheirSlots)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    const std::vector<std::pair<QAction*, std::string>> rows = {
        {window->action_SwitchOfflineOnlineMode, "switchOfflineMode"},
        {window->action_About, "showAboutDialog"},
        {window->action_ShowLogs, "showLogDialog"},
        {window->action_CleanUpDatabase, "showCleanUpDatabaseDialog"},
        {window->action_FullscreenMode, "toggleFullscreenMode"},
        {window->action_EnableDisableDazorezBar, "toggleDazorezBar"},
        {window->action_DazorezBarOptions, "showDazorezBarOptions"},
        {window->action_Settings, "showSettingsDialog -1"},
        {window->action_CreateAccount, "showCreateAccountDialog"},
        {window->action_DownloadAllDataForTA, "downloadAllTaData"},
        {window->action_ExportData, "showExportDataDialog"},
        {window->action_ImportData, "showImportDataDialog"},
        {window->action_Manual, "openManual"},
        {window->action_Tutorial, "openTutorial"},
        {window->action_EditSharesSetList, "editSetsListDialog"},
        {window->action_TaxWizard, ""},
        {window->action_Options, ""},
        {window->action_UpdateApp, ""},
        {window->action_WorkspaceSettings, ""},
    };
    for (const auto& row : rows) {
        window->calls.clear();
        row.first->trigger();
        EXPECT_EQ(row.second.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.second}, window->calls)
            << row.first->objectName().toStdString();
    }
    auto* logDialog = dynamic_cast<QWidget*>(LogManager::instance()->logDialog());
    ASSERT_NE(nullptr, logDialog);
    EXPECT_TRUE(logDialog->isVisible());
    logDialog->hide();

    window->show();
    window->action_Exit->trigger();
    EXPECT_FALSE(window->isVisible());

    // The two list editors of the same text reach different dialogs.
    window->action_EditPortfoliosList->trigger();
    EXPECT_TRUE(window->optionsPortfolioTab->portfoliosListEditor()->isVisible());
    EXPECT_EQ(window.get(), window->optionsPortfolioTab->portfoliosListEditor()->parentWidget());
    window->optionsPortfolioTab->portfoliosListEditor()->hide();
}

TEST_F(MainWindowTest, PortfolioPageRowsReachTheirSlots)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    window->calls.clear();
    emit window->sharesInPortfolioTableWidget->plotIconClicked("KGHM", "KGH", "shrs");
    window->profitPortfolioHelpPushButton->click();
    EXPECT_EQ((std::vector<std::string>{"selectShareListItem KGHM|KGH|shrs", "showHelp portfolio_profit_loss|"}),
              window->calls);
    // The information page shows nothing yet; the row is there, exactly once.
    EXPECT_TRUE(QObject::disconnect(window->sharesInPortfolioTableWidget, &PortfolioTableView::goToInformationClicked,
                                    window->optionsInformationTab, &InformationTab::selectShareListItem));
    EXPECT_FALSE(QObject::disconnect(window->sharesInPortfolioTableWidget, &PortfolioTableView::goToInformationClicked,
                                     window->optionsInformationTab, &InformationTab::selectShareListItem));

    // The page's own connection of its form.
    window->turnOnCashSupportCheckBox->setChecked(false);
    EXPECT_FALSE(window->cashOperationsWidget->isEnabled());
    window->turnOnCashSupportCheckBox->setChecked(true);
    EXPECT_TRUE(window->cashOperationsWidget->isEnabled());
}

TEST_F(MainWindowTest, PortfolioPageOpensItsDialogsOverTheWindowAndMovesThroughIt)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    EXPECT_EQ(window.get(), window->optionsPortfolioTab->addToPortfolioDialog()->parentWidget());
    portfolioWindowHooks().setInstrumentToMove("KGHM", "KGH", "shrs");
    window.reset();
    EXPECT_FALSE(portfolioWindowHooks().window) << "a destroyed window is no longer offered";
}

TEST_F(MainWindowTest, KeyboardShortcuts)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    std::vector<QKeySequence> keys;
    for (QShortcut* shortcut : window->findChildren<QShortcut*>())
        keys.push_back(shortcut->key());
    // The browser page's new and close page shortcuts, the technical-analysis page's indicator
    // list shortcut, then the window's own.
    EXPECT_EQ((std::vector<QKeySequence>{QKeySequence(QKeySequence::AddTab), QKeySequence(QKeySequence::Close),
                                         QKeySequence("Ctrl+Shift+L"), QKeySequence(QKeySequence::Find),
                                         QKeySequence(QKeySequence::Undo)}),
              keys);

    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QSignalSpy options(window->action_Options, &QAction::triggered);

    const std::vector<std::pair<QKeySequence, std::string>> keyRows = {
        {QKeySequence::Find, "focusQuickSearch"}, {QKeySequence::Undo, "undoTaOperation"},
        {QKeySequence(Qt::Key_F1), "openManual"}, {QKeySequence(Qt::Key_F11), "toggleFullscreenMode"},
        {QKeySequence(Qt::CTRL + Qt::Key_L), "showLogDialog"}, {QKeySequence(Qt::CTRL + Qt::Key_O), ""},
    };
    for (const auto& row : keyRows) {
        window->calls.clear();
        QTest::keySequence(window.get(), row.first);
        EXPECT_EQ(row.second.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.second}, window->calls)
            << row.first.toString().toStdString();
    }
    EXPECT_EQ(0, options.count()) << "a hidden action takes no shortcut";
    auto* logDialog = dynamic_cast<QWidget*>(LogManager::instance()->logDialog());
    ASSERT_NE(nullptr, logDialog);
    EXPECT_TRUE(logDialog->isVisible());
    logDialog->hide();

    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keySequence(window.get(), QKeySequence(Qt::CTRL + Qt::Key_Q));
    EXPECT_FALSE(window->isVisible()) << "Ctrl+Q closes the window";
}

namespace {

std::vector<std::string> connectWarnings;

void recordConnectWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.contains("QObject::connect"))
        connectWarnings.push_back(message.toStdString());
}

} // namespace

TEST_F(MainWindowTest, InitialisingPrintsNoConnectionWarning)
{
    connectWarnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(recordConnectWarnings);
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(connectWarnings.empty()) << connectWarnings.front();
}
