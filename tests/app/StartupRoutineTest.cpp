#include "app/SplashScreen.h"
#include "app/StartupRoutine.h"
#include "app/StartupServices.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "controller/SQLiteDbController.h"
#include "model/UserAccount.h"
#include "model/UserAccountsManager.h"
#include "model/Workspace.h"
#include "network/DataDownloader.h"
#include "network/DownloadThreads.h"
#include "network/ServerManager.h"
#include "network/ServiceSettings.h"
#include "platform/SingleInstance.h"
#include "platform/SystemMessageBox.h"
#include "support/FreshProcess.h"
#include "support/MessageBoxRecorder.h"
#include "support/OptionsFolder.h"
#include "support/ProgramDatabase.h"
#include "support/TempDir.h"
#include "support/TestService.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/DzException.h"
#include "utilities/LogManager.h"
#include "utilities/Version.h"
#include "view/MainWindow.h"
#include "view/dialogs/ProgressDialog.h"
#include "view/dialogs/SaveWorkspaceDialog.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/NameEvents.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <map>
#include <new>
#include <stdexcept>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const std::vector<std::string> normalStageOneLog = {
    "Application start",    "Loading Qt plugins", "DONE",
    "Database configuration", "Loading language",   "Database structure update",
    "Loding settings",      "Loding user accounts", "Loding portfolios",
    "Set proxy settings",
};

std::vector<std::string> operator+(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The captions of the propagation, in their order.
const std::vector<std::string> propagationCaptions = {
    "portfolio list",        "sets list",               "shares list",
    "indices list",          "futures list",            "world indices list",
    "pension funds list",    "newconnect list",         "etf list",
    "currency list",         "avg nbp list",            "subfilters list",
    "shares quotation",      "indices quotation",       "futures quotation",
    "world indices quotation", "newconnect quotation",  "etf quotation",
    "currency quotation",    "avg nbp quotation",       "pension funds quotation",
    "subfilters",            "dividend information",    "split information",
    "issuance information",  "call information",        "portfolios information",
    "stop loss information", "take profit information", "alert list information",
    "user notes",            "watch list information",  "fast orders information",
    "bossa update stocks information",
};

const std::vector<std::string> stageTwoLog = {"Loading workspace", "Create main window"};
const std::vector<std::string> stageThreeLog = std::vector<std::string>{"=== START DATA PROPAGATION ==="}
                                               + propagationCaptions
                                               + std::vector<std::string>{"=== END DATA PROPAGATION ==="};
const std::vector<std::string> stageFourUpToTheDownload = {
    "=== START DATA INITIALIZATION ===", "shares list", "indices list", "newconnect list", "eod data", "stats",
    "=== END DATA INITIALIZATION ===", "=== PROPAGATE ALL DATA ===", "DONE"};
const std::vector<std::string> stageFourFromTheThreads = {
    "Start logic", "Init network", "Init update mgr", "Load window preferences", "Process events", "Show window", "DONE"};
const std::vector<std::string> shutdownLog = {"Shutdown", "Stop network", "Stop update mgr"};
const std::vector<std::string> normalLog = normalStageOneLog + stageTwoLog + stageThreeLog + stageFourUpToTheDownload
                                           + stageFourFromTheThreads + shutdownLog;

// The lines of a log file without their "HH:MM:SS YYYY-MM-DD    " stamps.
std::vector<std::string> logLines(const std::string& path)
{
    std::vector<std::string> lines;
    const std::string content = readFile(path);
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find('\n', start);
        const std::string line = content.substr(start, end - start);
        lines.push_back(line.size() >= 23 ? line.substr(23) : line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Stands in for the services: records each call and throws where the test says. The threads it
// hands out record their starts and stops among the calls.
class RecordingServices : public StartupServices
{
public:
    std::vector<std::string> calls;
    std::map<std::string, std::function<void()>> failures;
    std::optional<int> fontSize;
    std::function<void()> duringLoadSettings;
    std::optional<std::string> refreshQuotationValue = std::string("automatically");
    std::function<std::unique_ptr<InitialServerConnectionThread>()> makeInitialDownloadThread;
    bool loggedIn = false;
    bool firstStartOption = true;
    bool defaultAccount = true;
    bool loginNeeded = false;
    int processors = 4;
    std::shared_ptr<QMainWindow> window = std::make_shared<QMainWindow>();
    MainWindowPlacement placement{"maximized", QRect()};
    // The program's captions and labels over calls that do nothing; each call is recorded.
    std::vector<PropagationStep> steps = [] {
        std::vector<PropagationStep> table = propagationStepsOf([] { return std::shared_ptr<QuotationDataServer>(); });
        for (PropagationStep& step : table)
            step.run = [] {};
        return table;
    }();
    // Run as the network thread is asked for and as the account is asked about.
    std::function<void()> atThreads;
    std::function<void()> atAccountCheck;
    std::function<void()> atLogin;
    // Run in place of the recorded workspace load and window; the window by default.
    std::function<void()> atLoadWorkspace;
    std::function<std::shared_ptr<QMainWindow>()> makeWindow;

    void configureDatabase() override { call("configureDatabase"); }
    void upgradeDatabaseSchema() override { call("upgradeDatabaseSchema"); }
    void upgradeSettingsSchema() override { call("upgradeSettingsSchema"); }
    void loadSettings() override
    {
        call("loadSettings");
        if (duringLoadSettings)
            duringLoadSettings();
    }
    std::optional<int> storedFontSize() override
    {
        call("storedFontSize");
        return fontSize;
    }
    void loadUserAccounts() override { call("loadUserAccounts"); }
    void loadPortfolios() override { call("loadPortfolios"); }
    void applyProxySettings() override { call("applyProxySettings"); }
    bool hasFirstStartOption() override
    {
        call("hasFirstStartOption");
        return firstStartOption;
    }
    void runFirstStartWizard() override { call("runFirstStartWizard"); }
    bool hasDefaultAccount() override
    {
        call("hasDefaultAccount");
        return defaultAccount;
    }
    void runAccountReminder() override { call("runAccountReminder"); }
    bool needsLogin() override
    {
        call("needsLogin");
        return loginNeeded;
    }
    void runLoginDialog() override
    {
        call("runLoginDialog");
        if (atLogin)
            atLogin();
    }
    void loadWorkspace() override
    {
        call("loadWorkspace");
        if (atLoadWorkspace)
            atLoadWorkspace();
    }
    std::shared_ptr<QMainWindow> createMainWindow() override
    {
        call("createMainWindow");
        return makeWindow ? makeWindow() : window;
    }
    void loadStockList() override { call("loadStockList"); }
    int processorCount() override
    {
        call("processorCount");
        return processors;
    }
    void startWorkers(int count) override { call("startWorkers " + std::to_string(count)); }
    std::vector<PropagationStep> propagationSteps() override
    {
        call("propagationSteps");
        std::vector<PropagationStep> recorded = steps;
        for (PropagationStep& step : recorded)
            step.run = [this, caption = step.caption, run = step.run] {
                calls.push_back("propagate " + caption);
                run();
            };
        return recorded;
    }
    void initShareList() override { call("initShareList"); }
    void initIndicesList() override { call("initIndicesList"); }
    void initNewConnectList() override { call("initNewConnectList"); }
    void initEod() override { call("initEod"); }
    void initStats() override { call("initStats"); }
    void propagateAllData() override { call("propagateAllData"); }
    void scheduleIdleFunction() override { call("scheduleIdleFunction"); }
    MainWindowPlacement mainWindowPlacement() override
    {
        call("mainWindowPlacement");
        return placement;
    }
    std::optional<std::string> refreshQuotation() override
    {
        call("refreshQuotation");
        return refreshQuotationValue;
    }
    std::unique_ptr<InitialServerConnectionThread> createInitialDownloadThread() override
    {
        call("createInitialDownloadThread");
        return makeInitialDownloadThread();
    }
    std::unique_ptr<StartupThread> createNetworkThread() override
    {
        call("createNetworkThread");
        if (atThreads)
            atThreads();
        return std::make_unique<RecordedThread>(calls, "network");
    }
    std::unique_ptr<StartupThread> createUpdateThread() override
    {
        call("createUpdateThread");
        return std::make_unique<RecordedThread>(calls, "update");
    }
    bool hasCurrentAccount() override
    {
        call("hasCurrentAccount");
        if (atAccountCheck)
            atAccountCheck();
        return loggedIn;
    }

private:
    class RecordedThread : public StartupThread
    {
    public:
        RecordedThread(std::vector<std::string>& calls, std::string name) : _Calls(calls), _Name(std::move(name)) {}
        void start() override { _Calls.push_back(_Name + " start"); }
        void terminate() override { _Calls.push_back(_Name + " stop"); }

    private:
        std::vector<std::string>& _Calls;
        std::string _Name;
    };

    void call(const std::string& name)
    {
        calls.push_back(name);
        const auto failure = failures.find(name);
        if (failure != failures.end())
            failure->second();
    }
};

const std::vector<std::string> stageOneCalls = {
    "configureDatabase", "upgradeDatabaseSchema", "upgradeSettingsSchema", "loadSettings",
    "storedFontSize",    "loadUserAccounts",      "loadPortfolios",        "applyProxySettings",
};
const std::vector<std::string> stageTwoCalls = {"hasFirstStartOption", "hasDefaultAccount", "needsLogin",
                                                "loadWorkspace", "createMainWindow"};
const std::vector<std::string> stageThreeCalls = [] {
    std::vector<std::string> calls = {"loadStockList", "processorCount", "startWorkers 3", "propagationSteps"};
    for (const std::string& caption : propagationCaptions)
        calls.push_back("propagate " + caption);
    return calls;
}();
const std::vector<std::string> stageFourCalls = {
    "initShareList",       "initIndicesList",  "initNewConnectList", "initEod",
    "initStats",           "propagateAllData", "refreshQuotation",   "scheduleIdleFunction",
    "createNetworkThread", "network start",    "createUpdateThread", "update start",
    "mainWindowPlacement", "hasCurrentAccount", "network stop",      "update stop",
};
const std::vector<std::string> allServiceCalls = stageOneCalls + stageTwoCalls + stageThreeCalls + stageFourCalls;

// Remembers, with every box, how many lines the log file had when the box was asked for.
class OrderRecorder : public SystemMessageBoxPresenter
{
public:
    explicit OrderRecorder(std::string logPath) : _LogPath(std::move(logPath)) {}
    bool present(const SystemMessageBoxContent& box) override
    {
        boxes.push_back(box);
        logLinesAtBox.push_back(logLines(_LogPath).size());
        return false;
    }
    std::vector<SystemMessageBoxContent> boxes;
    std::vector<std::size_t> logLinesAtBox;

private:
    std::string _LogPath;
};

// A program directory of its own, the routine run in it, and everything put back afterwards.
class StartupRoutineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(_Dir.file("program/data/images"))));
        QFile::copy(DZ_TEST_SOURCE_DIR "/../resources/data/images/dz_splash_screen.png",
                    QString::fromStdString(_Dir.file("program/data/images/dz_splash_screen.png")));
        _Recorder = std::make_shared<OrderRecorder>(logPath());
        _PreviousPresenter = SystemMessageBox::setPresenter(_Recorder);
    }
    void TearDown() override
    {
        SystemMessageBox::setPresenter(_PreviousPresenter);
        LogManager::instance()->init(std::string());
    }

    int run()
    {
        ScopedCurrentDir keep(QDir::currentPath().toStdString());
        SingleInstance instance(runtimeFolder());
        StartupRoutine routine(services, instance, programDir());
        _Routine = &routine;
        const int result = routine.run();
        _Routine = nullptr;
        return result;
    }

    QString programDir() const { return QString::fromStdString(_Dir.file("program")); }
    QString runtimeFolder() const { return QString::fromStdString(_Dir.file("runtime")); }
    std::string logPath() const { return _Dir.file("program/log.txt"); }
    std::vector<std::string> log() const { return logLines(logPath()); }
    const std::vector<SystemMessageBoxContent>& boxes() const { return _Recorder->boxes; }
    std::size_t logLinesAtBox(std::size_t i) const { return _Recorder->logLinesAtBox.at(i); }
    StartupRoutine* routine() const { return _Routine; }

    RecordingServices services;

private:
    TempDir _Dir;
    std::shared_ptr<OrderRecorder> _Recorder;
    std::shared_ptr<SystemMessageBoxPresenter> _PreviousPresenter;
    StartupRoutine* _Routine = nullptr;
};

// How many lines of the normal log go up to the first one with this caption, that one included.
std::size_t linesThrough(const std::string& caption)
{
    return std::find(normalLog.begin(), normalLog.end(), caption) - normalLog.begin() + 1;
}

bool anySplashScreenVisible()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<SplashScreen*>(window) && window->isVisible())
            return true;
    return false;
}

} // namespace

TEST_F(StartupRoutineTest, NormalStartUpLogsEveryCaptionInOrderStopsItsThreadsAndEndsWithTheSplashClosed)
{
    services.fontSize = 13;
    QString splashMessage;
    bool splashVisible = false;
    QString splashMessageAtThreads;
    bool splashVisibleAtAccountCheck = true;
    services.atThreads = [&] { splashMessageAtThreads = routine()->splashScreen()->message(); };
    services.atAccountCheck = [&] { splashVisibleAtAccountCheck = anySplashScreenVisible(); };
    services.duringLoadSettings = [&] {
        SplashScreen* splash = routine()->splashScreen();
        ASSERT_NE(nullptr, splash);
        splashVisible = splash->isVisible();
        splashMessage = splash->message();
        if (qEnvironmentVariableIsSet("DZ_SCREENSHOT_DIR")) {
            const QString folder = qEnvironmentVariable("DZ_SCREENSHOT_DIR");
            splash->grab().save(folder + "/startup_splash.png");
            QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/startup_screen.png");
        }
    };

    // Without a logged-in user the event loop does not run: a failed start-up.
    EXPECT_EQ(StartupRoutine::StartupFailed, run());

    // Refreshed automatically: no first download, and without a logged-in user no event loop; the
    // network thread stops before the update thread.
    EXPECT_EQ(normalLog, log());
    EXPECT_EQ(allServiceCalls, services.calls);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(splashVisible);
    EXPECT_EQ(QStringLiteral("Aktualizacja bazy danych..."), splashMessage);
    EXPECT_EQ(QStringLiteral("Tworzenie wątków..."), splashMessageAtThreads);
    EXPECT_FALSE(splashVisibleAtAccountCheck);
    EXPECT_FALSE(anySplashScreenVisible());
    // The window is named and titled, and shown maximised when no normal placement is stored.
    EXPECT_EQ(QStringLiteral("DazorezClass"), services.window->objectName());
    EXPECT_EQ(QStringLiteral("Dazorez Varezavu Edition 0.9.4.343"), services.window->windowTitle());
    EXPECT_TRUE(services.window->isVisible());
    EXPECT_TRUE(services.window->windowState() & Qt::WindowMaximized);
    // The stored font size replaces the start-up's 11 pixels.
    EXPECT_EQ(13, QApplication::font().pixelSize());
    const bool hasPlastique = QStyleFactory::keys().contains("Plastique", Qt::CaseInsensitive);
    EXPECT_EQ(hasPlastique ? "plastique" : "fusion", QApplication::style()->objectName().toLower().toStdString());
    // The program's directory was made current for the run (the fixture puts the old one back).
    EXPECT_TRUE(QFile::exists(QString::fromStdString(logPath())));
}

TEST_F(StartupRoutineTest, FontStaysAtElevenPixelsWhenTheSettingsHoldNoSize)
{
    services.failures["loadSettings"] = [] { throw std::runtime_error("no settings"); };
    EXPECT_EQ(StartupRoutine::StartupFailed, run());
    EXPECT_EQ(11, QApplication::font().pixelSize());
}

// The forms' pixel sizes hold for Windows' dialog font at 11 pixels: the program's font, and what
// the forms' "MS Shell Dlg 2" and "Tahoma" resolve to, is its metric twin (widths measured with
// Tahoma at 11 pixels: "Obsługa programu" 91, "Sprawdź dostępność" 100; DejaVu Sans needs 107 and 117).
TEST_F(StartupRoutineTest, TheProgramsFontHasTheWidthsOfWindowsDialogFont)
{
    services.failures["loadSettings"] = [] { throw std::runtime_error("no settings"); };
    EXPECT_EQ(StartupRoutine::StartupFailed, run());
    const QFont font = QApplication::font();
    EXPECT_EQ(11, font.pixelSize());
    for (const char* family : {"MS Shell Dlg 2", "Tahoma"}) {
        QFont asked(QString::fromUtf8(family));
        asked.setPixelSize(11);
        EXPECT_EQ(QFontInfo(font).family(), QFontInfo(asked).family()) << family;
    }
    // Within a pixel: the platforms round the glyphs' advances apart.
    const QFontMetrics metrics(font);
    EXPECT_NEAR(91, metrics.horizontalAdvance(QString::fromUtf8("Obsługa programu")), 1);
    EXPECT_NEAR(100, metrics.horizontalAdvance(QString::fromUtf8("Sprawdź dostępność")), 1);
}

TEST_F(StartupRoutineTest, FailingGuardedStepIsLoggedAndShownAndTheStartUpGoesOn)
{
    struct Case
    {
        const char* call;
        const char* label;
        const char* captionBefore; // the last caption written before the step runs
    };
    const Case cases[] = {
        {"upgradeDatabaseSchema", "databese structure update", "Database structure update"},
        {"upgradeSettingsSchema", "settings databese structure update", "Database structure update"},
        {"loadSettings", "loading settings", "Loding settings"},
        {"loadUserAccounts", "loding user accounts", "Loding user accounts"},
        {"loadPortfolios", "loding portfolios", "Loding portfolios"},
    };
    const std::pair<std::function<void()>, std::string> errors[] = {
        {[] { throw DzException(__FILE__, __LINE__, DzException::StatementFailed, "no such table: users"); },
         "): no such table: users"},
        {[] { throw 42; }, " ): Nieznany błąd."},
    };
    for (const Case& c : cases) {
        for (const auto& error : errors) {
            SCOPED_TRACE(std::string(c.call) + error.second);
            TearDown();
            SetUp();
            services = RecordingServices();
            services.failures[c.call] = error.first;

            EXPECT_EQ(StartupRoutine::StartupFailed, run());

            const std::string errorLine = "!!!ERROR (" + std::string(c.label) + error.second;
            std::vector<std::string> expected = normalLog;
            const std::size_t anchor =
                std::find(expected.begin(), expected.end(), c.captionBefore) - expected.begin();
            expected.insert(expected.begin() + anchor + 1, errorLine);
            EXPECT_EQ(expected, log());
            ASSERT_EQ(1u, boxes().size());
            EXPECT_EQ(errorLine, boxes()[0].text);
            EXPECT_EQ(SystemMessageBoxContent::Icon::Error, boxes()[0].icon);
            // Logged first, then shown.
            EXPECT_EQ(anchor + 2, logLinesAtBox(0));
            EXPECT_EQ(allServiceCalls, services.calls);
        }
    }
}

TEST_F(StartupRoutineTest, UnguardedFailureEndsTheStartUpInTheOuterHandler)
{
    struct Case
    {
        const char* call;
        std::function<void()> thrower;
        std::size_t linesBefore; // of the normal log
        std::string logLine;
        std::string box;   // empty: no box
        bool boxBeforeLog; // else the line is written first
    };
    const Case cases[] = {
        {"configureDatabase",
         [] { throw DzException(__FILE__, __LINE__, DzException::CannotOpenDatabase, "unable to open database file"); },
         linesThrough("Database configuration"), "!!!ERROR: unable to open database file Type: Dazorez::DzException",
         "unable to open database file Type: Dazorez::DzException", true},
        {"storedFontSize",
         [] { throw std::runtime_error("Application option: \"font_size\" bad cast to int."); }, linesThrough("Loding settings"),
         "!!!ERROR: Application option: \"font_size\" bad cast to int. Type: std::runtime_error",
         "Application option: \"font_size\" bad cast to int. Type: std::runtime_error", true},
        {"applyProxySettings", [] { throw std::bad_alloc(); }, linesThrough("Set proxy settings"),
         "!!!ERROR: bad allocation", "", false},
        {"applyProxySettings", [] { throw 7; }, linesThrough("Set proxy settings"),
         "Wystąpił nieznany błąd. Program zostanie zamknięty.",
         "Wystąpił nieznany błąd. Program zostanie zamknięty.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        TearDown();
        SetUp();
        services = RecordingServices();
        services.failures[c.call] = c.thrower;

        EXPECT_EQ(StartupRoutine::StartupFailed, run());

        std::vector<std::string> expected(normalLog.begin(), normalLog.begin() + c.linesBefore);
        expected.push_back(c.logLine);
        EXPECT_EQ(expected, log());
        if (c.box.empty()) {
            EXPECT_TRUE(boxes().empty());
        } else {
            ASSERT_EQ(1u, boxes().size());
            EXPECT_EQ(c.box, boxes()[0].text);
            EXPECT_EQ(c.boxBeforeLog ? expected.size() - 1 : expected.size(), logLinesAtBox(0));
        }
        // Nothing after the failing call runs (no thread either), and the splash screen does not
        // stay behind.
        EXPECT_EQ(c.call, services.calls.back());
        EXPECT_FALSE(anySplashScreenVisible());
    }
}

TEST_F(StartupRoutineTest, SecondCopyAsksTheFirstForItsWindowsAndLeavesItsLogAlone)
{
    SingleInstance first(runtimeFolder());
    ASSERT_TRUE(first.claim());
    QSignalSpy requests(&first, &SingleInstance::showWindowsRequested);
    writeFile(logPath(), "12:00:00 2024-01-02    Application start\n");

    EXPECT_EQ(StartupRoutine::AnotherCopyRunning, run());

    EXPECT_EQ("12:00:00 2024-01-02    Application start\n", readFile(logPath()));
    EXPECT_TRUE(services.calls.empty());
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ(SystemMessageBox::informationContent().text, boxes()[0].text);
    EXPECT_TRUE(requests.count() == 1 || requests.wait(30000));
    EXPECT_EQ(1, requests.count());
}

TEST_F(StartupRoutineTest, WithALoggedInUserTheEventLoopRunsAndItsResultIsTheExitCode)
{
    services.loggedIn = true;
    services.atAccountCheck = [] { QTimer::singleShot(0, [] { QCoreApplication::exit(7); }); };

    EXPECT_EQ(7, run());

    std::vector<std::string> expected = normalLog;
    expected.insert(std::find(expected.begin(), expected.end(), "Shutdown"), "Start main loop");
    EXPECT_EQ(expected, log());
    // The threads are stopped after the loop, the network thread first.
    EXPECT_EQ(allServiceCalls, services.calls);
}

namespace {

// The first download against our test service, into a database of the test's own.
class StartupDownloadTest : public StartupRoutineTest
{
protected:
    static void SetUpTestSuite()
    {
        _Service = std::make_unique<TestService>(serviceOptions());
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
    }
    static void TearDownTestSuite() { _Service.reset(); }

    static TestService::Options serviceOptions()
    {
        TestService::Options options;
        options.eodDays = 20;
        options.shares = 8;
        return options;
    }

    void SetUp() override
    {
        StartupRoutineTest::SetUp();
        ASSERT_TRUE(_Service && _Service->isRunning());
        _Service->clearFailures();
        _Service->clearRequests();
        _Database = std::make_shared<QuotationDataServer>(_Data.file("database.dat"), QuotationDataServer::Lifetime::Scoped);
        _Database->setPragmas();
        _Database->createSchema();
        ServiceSettings settings;
        settings.hosts = {_Service->host().toStdString()};
        settings.port = _Service->port();
        settings.caFile = _Service->caCertificatePath().toStdString();
        _Downloader = std::make_unique<DataDownloader>(
            DataDownloader::Services{_Database, programOptions(), std::make_shared<ServerManager>(settings)});
        DataDownloader::Timing timing;
        timing.retryPauseMs = 100;
        _Downloader->setTiming(timing);
        _Downloader->setIdentityProvider([] { return ServiceIdentity{"test@dazorez.test", "S3CR3TSID"}; });

        services.refreshQuotationValue = "manually";
        services.makeInitialDownloadThread = [this] {
            return std::make_unique<InitialServerConnectionThread>(_Downloader.get());
        };
    }
    void TearDown() override
    {
        _Service->clearFailures();
        _Downloader.reset();
        _Database.reset();
        StartupRoutineTest::TearDown();
    }

    // The settings store the threads reach through its accessor: opened once, in a folder whose
    // settings file has its table, whatever folder is current when a test begins.
    static std::shared_ptr<ApplicationOptions> programOptions()
    {
        static TempDir folder;
        static std::shared_ptr<ApplicationOptions> options = [] {
            QDir().mkpath(QString::fromStdString(folder.file("data")));
            SQLiteDbController(folder.file("data/settings.dat"))
                .query(__LINE__, "CREATE TABLE options (name TEXT NOT NULL UNIQUE, value TEXT);");
            ScopedCurrentDir inFolder(folder.path());
            std::shared_ptr<ApplicationOptions> instance = ApplicationOptions::instance();
            instance->load();
            return instance;
        }();
        return options;
    }

    int count(const std::string& table)
    {
        const DataTablePtr rows = _Database->query(__LINE__, "SELECT COUNT(*) AS n FROM " + table + ";");
        return std::stoi((*rows->row(0))["n"]);
    }
    int requestsTo(const char* file) const
    {
        int n = 0;
        for (const RecordedRequest& request : _Service->requests())
            n += request.path == QByteArray("/dazorez/service/api/") + file ? 1 : 0;
        return n;
    }

    // The log without what the downloads write, for comparison with the start-up's own lines.
    std::vector<std::string> startupLog() const
    {
        const std::vector<std::string> known =
            normalLog + downloadLines + std::vector<std::string>{missingRefreshLine, stopDownloadLine};
        std::vector<std::string> lines;
        for (const std::string& line : log())
            if (std::find(known.begin(), known.end(), line) != known.end())
                lines.push_back(line);
        return lines;
    }

    const std::vector<std::string> downloadLines = {"Start initial data downloading", "End initial data downloading"};
    const std::string missingRefreshLine = "No refresh_quotation option: the initial data download runs";
    // The shutdown stops the first download after the network and the update threads.
    const std::string stopDownloadLine = "Stop initial data downloading";
    const std::vector<std::string> downloadLog = normalStageOneLog + stageTwoLog + stageThreeLog
                                                 + stageFourUpToTheDownload + downloadLines + stageFourFromTheThreads
                                                 + shutdownLog + std::vector<std::string>{stopDownloadLine};
    const std::vector<std::string> downloadCalls = [] {
        std::vector<std::string> calls = allServiceCalls;
        calls.insert(std::find(calls.begin(), calls.end(), "scheduleIdleFunction"), "createInitialDownloadThread");
        return calls;
    }();

    static std::unique_ptr<TestService> _Service;
    TempDir _Data;
    std::shared_ptr<QuotationDataServer> _Database;
    std::unique_ptr<DataDownloader> _Downloader;
};

std::unique_ptr<TestService> StartupDownloadTest::_Service;

// Calls the function with the progress dialog each time the event loop turns while one is up.
class ProgressDialogWatch : public QObject
{
public:
    explicit ProgressDialogWatch(std::function<void(ProgressDialog&)> look) : _Look(std::move(look))
    {
        connect(&_Timer, &QTimer::timeout, this, [this] {
            if (auto* dialog = qobject_cast<ProgressDialog*>(QApplication::activeModalWidget()))
                _Look(*dialog);
        });
        _Timer.start(5);
    }

private:
    std::function<void(ProgressDialog&)> _Look;
    QTimer _Timer;
};

} // namespace

TEST_F(StartupDownloadTest, AnyOtherRefreshSettingDownloadsUnderTheProgressDialogBeforeTheThreadsStart)
{
    int sharesWhenTheThreadsStart = -1;
    services.atThreads = [&] { sharesWhenTheThreadsStart = count("shares"); };
    QString title;
    int highestProgress = -1;
    bool shot = false;
    ProgressDialogWatch watch([&](ProgressDialog& dialog) {
        title = dialog.windowTitle();
        highestProgress = std::max(highestProgress, dialog.mainProgressBar->value());
        if (!shot && !dialog.label->text().isEmpty() && qEnvironmentVariableIsSet("DZ_SCREENSHOT_DIR")) {
            shot = true;
            const QString folder = qEnvironmentVariable("DZ_SCREENSHOT_DIR");
            dialog.grab().save(folder + "/startup_progress_dialog.png");
            QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/startup_progress_screen.png");
        }
    });

    EXPECT_EQ(StartupRoutine::StartupFailed, run());

    EXPECT_EQ(downloadLog, startupLog());
    EXPECT_EQ(downloadCalls, services.calls);
    EXPECT_EQ(QStringLiteral("Dazorez - Pobieranie danych"), title);
    EXPECT_GT(highestProgress, 0);
    // The start-up waited for the download: the lists were stored before the threads started.
    EXPECT_GT(sharesWhenTheThreadsStart, 0);
    for (const char* table : {"indices", "etf", "currency", "world_indices"})
        EXPECT_GT(count(table), 0) << table;
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(Vuz::Engine::instance()->isRegistered(ProgressDialog::ReceiverName));
}

TEST_F(StartupDownloadTest, MissingRefreshSettingCountsAsManualWithOneLogLine)
{
    services.refreshQuotationValue.reset();

    EXPECT_EQ(StartupRoutine::StartupFailed, run());

    std::vector<std::string> expected = downloadLog;
    expected.insert(std::find(expected.begin(), expected.end(), downloadLines.front()), missingRefreshLine);
    EXPECT_EQ(expected, startupLog());
    EXPECT_EQ(downloadCalls, services.calls);
    EXPECT_GT(count("shares"), 0);
}

TEST_F(StartupDownloadTest, ClosingTheDialogEarlyLetsTheStartUpGoOnAndTheShutdownStopsTheDownload)
{
    // The shares list never comes: only the user can end the wait.
    _Service->setFailure(QStringLiteral("/dazorez/service/api/get_shares_list.php"), TestService::Stall, -1, 20000);
    QElapsedTimer waitingForShares;
    ProgressDialogWatch watch([&](ProgressDialog& dialog) {
        if (dialog.label->text() != QStringLiteral("Pobieranie listy walorów..."))
            return;
        if (!waitingForShares.isValid())
            waitingForShares.start();
        else if (waitingForShares.elapsed() > 300)
            QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QElapsedTimer clock;
    clock.start();

    EXPECT_EQ(StartupRoutine::StartupFailed, run());

    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(waitingForShares.isValid());
    EXPECT_EQ(downloadLog, startupLog());
    EXPECT_EQ(downloadCalls, services.calls);
    // Stopped where it was at the shutdown: nothing of the shares list stored, and no later step
    // asked for.
    EXPECT_EQ(0, count("shares"));
    EXPECT_EQ(0, requestsTo("get_indices_list.php"));
    EXPECT_FALSE(Vuz::Engine::instance()->isRegistered(ProgressDialog::ReceiverName));
}

namespace {

// A first download that no stop request reaches: it ends only when the test lets it go.
class HeldInitialDownload : public InitialServerConnectionThread
{
public:
    std::atomic<bool> release{false};

protected:
    void run() override
    {
        while (!release)
            msleep(5);
    }
};

} // namespace

TEST_F(StartupRoutineTest, AFirstDownloadThatDoesNotStopHoldsTheShutdownNoLongerThanItsBound)
{
    services.refreshQuotationValue = "manually";
    HeldInitialDownload* download = nullptr;
    services.makeInitialDownloadThread = [&download]() -> std::unique_ptr<InitialServerConnectionThread> {
        auto thread = std::make_unique<HeldInitialDownload>();
        download = thread.get();
        return thread;
    };
    // The user closes the progress dialog at once; from then on only the shutdown waits.
    QElapsedTimer sinceClosed;
    ProgressDialogWatch watch([&](ProgressDialog& dialog) {
        if (sinceClosed.isValid())
            return;
        sinceClosed.start();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });

    EXPECT_EQ(StartupRoutine::StartupFailed, run());

    const qint64 elapsed = sinceClosed.elapsed();
    ASSERT_TRUE(sinceClosed.isValid());
    EXPECT_GE(elapsed, 5000) << "the shutdown waits its five seconds for the download";
    // And no longer: it gave up on the download that still ran (the log's last line, and the
    // thread below); a shutdown that waited for the thread would hang here.
    EXPECT_LT(elapsed, 60000);
    const std::vector<std::string> lines = log();
    EXPECT_EQ(std::vector<std::string>({"Shutdown", "Stop network", "Stop update mgr", "Stop initial data downloading",
                                        "Initial data download still running at exit"}),
              std::vector<std::string>(std::find(lines.begin(), lines.end(), "Shutdown"), lines.end()));
    // Each stopped once, in this order, as the last calls.
    std::vector<std::string> stops;
    std::copy_if(services.calls.begin(), services.calls.end(), std::back_inserter(stops),
                 [](const std::string& call) { return call.size() > 5 && call.substr(call.size() - 5) == " stop"; });
    EXPECT_EQ((std::vector<std::string>{"network stop", "update stop"}), stops);
    EXPECT_EQ("update stop", services.calls.back());

    // The routine let go of the thread that still runs; it ends once let go.
    ASSERT_NE(nullptr, download);
    EXPECT_TRUE(download->isRunning());
    download->release = true;
    EXPECT_TRUE(download->wait(30000));
    delete download;
}

TEST_F(StartupRoutineTest, FirstStartAccountAndLoginDialogsRunOnlyWhenNeeded)
{
    struct Case
    {
        const char* name;
        bool firstStartOption;
        bool defaultAccount;
        bool loginNeeded;
        std::vector<std::string> calls; // of the stage, up to the workspace
        std::vector<std::string> lines; // of the stage's log, up to the workspace
    };
    const Case cases[] = {
        {"all done before", true, true, false, {"hasFirstStartOption", "hasDefaultAccount", "needsLogin"}, {}},
        {"first start",
         false,
         false,
         true,
         {"hasFirstStartOption", "runFirstStartWizard", "hasDefaultAccount", "runAccountReminder", "needsLogin",
          "runLoginDialog"},
         {"First start wizzard", "Show account reminder dialog", "Show user login dialog"}},
        // The wizard or the reminder logged the user in: no login dialog.
        {"logged in by the wizard",
         false,
         false,
         false,
         {"hasFirstStartOption", "runFirstStartWizard", "hasDefaultAccount", "runAccountReminder", "needsLogin"},
         {"First start wizzard", "Show account reminder dialog"}},
        {"stored account not logged in",
         true,
         true,
         true,
         {"hasFirstStartOption", "hasDefaultAccount", "needsLogin", "runLoginDialog"},
         {"Show user login dialog"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        services = RecordingServices();
        services.firstStartOption = c.firstStartOption;
        services.defaultAccount = c.defaultAccount;
        services.loginNeeded = c.loginNeeded;
        QString splashAtLogin;
        services.atLogin = [&] { splashAtLogin = routine()->splashScreen()->message(); };

        run();

        const std::vector<std::string> calls = stageOneCalls + c.calls + std::vector<std::string>{"loadWorkspace"};
        EXPECT_EQ(calls, std::vector<std::string>(services.calls.begin(), services.calls.begin() + calls.size()));
        EXPECT_EQ(normalStageOneLog + c.lines + stageTwoLog + stageThreeLog + stageFourUpToTheDownload
                      + stageFourFromTheThreads + shutdownLog,
                  log());
        if (c.loginNeeded)
            EXPECT_EQ(QStringLiteral("Pobieranie listy serwerów..."), splashAtLogin);
    }
}

TEST_F(StartupRoutineTest, WorkspaceIsLoadedBeforeTheWindowIsMadeAndTheWindowStaysHiddenUntilTheEnd)
{
    bool visibleAtPropagation = true;
    services.steps.front().run = [&] { visibleAtPropagation = services.window->isVisible(); };
    run();
    const auto at = [&](const char* call) {
        return std::find(services.calls.begin(), services.calls.end(), call) - services.calls.begin();
    };
    EXPECT_LT(at("loadWorkspace"), at("createMainWindow"));
    EXPECT_FALSE(visibleAtPropagation);
}

TEST_F(StartupRoutineTest, PropagationGoesOnPastAFailingStep)
{
    struct Case
    {
        std::size_t step;
        std::function<void()> thrower;
        std::string errorLine;
    };
    const Case cases[] = {
        {26, [] { throw DzException(__FILE__, __LINE__, DzException::StatementFailed, "no such table: portfolios"); },
         "!!!ERROR (portfolio information propagation): no such table: portfolios"},
        {31, [] { throw 5; }, "!!!ERROR (sets list information propagation ): Nieznany błąd."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorLine);
        TearDown();
        SetUp();
        services = RecordingServices();
        services.steps[c.step].run = c.thrower;

        run();

        std::vector<std::string> expected = normalLog;
        const auto caption = std::find(expected.begin(), expected.end(), propagationCaptions[c.step]);
        ASSERT_NE(expected.end(), caption);
        expected.insert(caption + 1, c.errorLine);
        EXPECT_EQ(expected, log());
        ASSERT_EQ(1u, boxes().size());
        EXPECT_EQ(c.errorLine, boxes()[0].text);
        // The next caption's call still ran.
        EXPECT_NE(services.calls.end(), std::find(services.calls.begin(), services.calls.end(),
                                                  "propagate " + propagationCaptions[c.step + 1]));
    }
}

TEST_F(StartupRoutineTest, WorkerPoolHasOneWorkerFewerThanTheProcessorsAndAtLeastOne)
{
    const std::pair<int, int> cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {8, 7}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        TearDown();
        SetUp();
        services = RecordingServices();
        services.processors = c.first;
        run();
        EXPECT_NE(services.calls.end(), std::find(services.calls.begin(), services.calls.end(),
                                                  "startWorkers " + std::to_string(c.second)));
    }
}

TEST_F(StartupRoutineTest, DataInitialisationFailureIsReportedAndTheNextListFollows)
{
    services.failures["initIndicesList"] = [] { throw std::runtime_error("no such table: indices"); };
    run();
    std::vector<std::string> expected = normalLog;
    expected.insert(std::find(expected.begin(), expected.end(), "newconnect list"),
                    "!!!ERROR (indices list init): no such table: indices");
    // The propagation has its own "newconnect list" caption: the data initialisation's is the second.
    std::vector<std::string> lines = log();
    const auto firstInit = std::find(lines.begin(), lines.end(), "=== START DATA INITIALIZATION ===");
    ASSERT_NE(lines.end(), firstInit);
    const std::vector<std::string> stage(firstInit, firstInit + 5);
    EXPECT_EQ((std::vector<std::string>{"=== START DATA INITIALIZATION ===", "shares list", "indices list",
                                        "!!!ERROR (indices list init): no such table: indices", "newconnect list"}),
              stage);
    ASSERT_EQ(1u, boxes().size());
    EXPECT_EQ("!!!ERROR (indices list init): no such table: indices", boxes()[0].text);
}

TEST_F(StartupRoutineTest, MainWindowIsShownWhereItWasOrMaximised)
{
    struct Case
    {
        MainWindowPlacement placement;
        bool maximised;
        const char* showLine;
    };
    const Case cases[] = {
        {{"normal", QRect(100, 50, 800, 600)}, false, "Show ws window"},
        {{"maximized", QRect(100, 50, 800, 600)}, true, "Show window"},
        {{"", QRect()}, true, "Show window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement.status);
        TearDown();
        SetUp();
        services = RecordingServices();
        services.placement = c.placement;

        run();

        EXPECT_TRUE(services.window->isVisible());
        EXPECT_EQ(c.maximised, bool(services.window->windowState() & Qt::WindowMaximized));
        if (!c.maximised)
            EXPECT_EQ(QRect(100, 50, 800, 600), services.window->geometry());
        std::vector<std::string> lines = log();
        const auto preferences = std::find(lines.begin(), lines.end(), "Load window preferences");
        ASSERT_LT(preferences + 3, lines.end());
        EXPECT_EQ("Process events", *(preferences + 1));
        EXPECT_EQ(c.showLine, *(preferences + 2));
        EXPECT_FALSE(anySplashScreenVisible());
    }
}

namespace {

class UserNotes : public Vuz::Receiver
{
public:
    UserNotes()
    {
        setName("PropagationStepsTestUserNotes");
        Vuz::Engine::instance()->registerReceiver(this);
        setHandler(Vuz::messageTypeId<EvtUserNoteChanged>(), this, &UserNotes::onNote);
        Vuz::Engine::instance()->registerEventListener(Vuz::messageTypeId<EvtUserNoteChanged>(), this);
    }
    std::vector<std::pair<std::string, std::string>> received;

private:
    void onNote(Vuz::MessagePtr event)
    {
        const auto& note = static_cast<const EvtUserNoteChanged&>(*event);
        received.emplace_back(note.getName(), note.getTag());
    }
};

} // namespace

TEST(PropagationStepsTest, ProgramTableAnnouncesInOrderWithItsLabelsAndOneGeneralNote)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"portfolio list", "portfolio list propagation"},
        {"sets list", "sets list propagation"},
        {"shares list", "share list propagation"},
        {"indices list", "indices list propagation"},
        {"futures list", "futures list propagation"},
        {"world indices list", "world indices list propagation"},
        {"pension funds list", "pension funds list propagation"},
        {"newconnect list", "newconnect list propagation"},
        {"etf list", "etf list propagation"},
        {"currency list", "currency list propagation"},
        {"avg nbp list", "avg nbp list propagation"},
        {"subfilters list", "subfilters list propagation"},
        {"shares quotation", "share quotation propagation"},
        {"indices quotation", "indices quotation propagation"},
        {"futures quotation", "futures quotation propagation"},
        {"world indices quotation", "world indices quotation propagation"},
        {"newconnect quotation", "newconnect quotation propagation"},
        {"etf quotation", "etf quotation propagation"},
        {"currency quotation", "currency quotation propagation"},
        {"avg nbp quotation", "avg nbp quotation propagation"},
        {"pension funds quotation", "pension funds quotation propagation"},
        {"subfilters", "subfilters propagation"},
        {"dividend information", "dividend information propagation"},
        {"split information", "split information propagation"},
        {"issuance information", "issuance information propagation"},
        {"call information", "call information propagation"},
        {"portfolios information", "portfolio information propagation"},
        {"stop loss information", "stop loss information propagation"},
        {"take profit information", "take profit information propagation"},
        {"alert list information", "alert list information propagation"},
        {"user notes", "user notes propagation"},
        {"watch list information", "sets list information propagation"},
        {"fast orders information", "fast orders information propagation"},
        {"bossa update stocks information", "bossa update stocks information propagation"},
    };
    TempDir folder;
    auto server = std::make_shared<QuotationDataServer>(folder.file("database.dat"), QuotationDataServer::Lifetime::Scoped);
    server->setPragmas();
    server->createSchema();
    const std::vector<PropagationStep> steps = propagationStepsOf([server] { return server; });

    std::vector<std::pair<std::string, std::string>> table;
    for (const PropagationStep& step : steps)
        table.emplace_back(step.caption, step.label);
    EXPECT_EQ(expected, table);

    UserNotes notes;
    steps[30].run();
    Vuz::Engine::instance()->processMessages();
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"general_notes", ""}}), notes.received);
}

namespace {

// The program's own database, settings, workspace and main window, in folders of the test's own.
class StartupWorkspaceTest : public StartupRoutineTest
{
protected:
    void SetUp() override
    {
        StartupRoutineTest::SetUp();
        openOptionsInTemporaryFolder();
        programDatabase();
        const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
        options->set("workspace_dir", _Workspaces.path());
        // No page of a new version over the window.
        options->set("update_changes", programBuild);
        _PreviousAccount = UserAccountsManager::instance()->getCurrentAccount();
        UserAccountsManager::instance()->setCurrentAccount(std::make_shared<UserAccount>(login, "", false, "ala"));
        Workspace::instance()->setParam("current_tab", "");

        services.atLoadWorkspace = [] { ProgramStartupServices().loadWorkspace(); };
        services.makeWindow = [] { return ProgramStartupServices().createMainWindow(); };
    }
    void TearDown() override
    {
        MainWindow::releaseInstance();
        Workspace::instance()->setParam("current_tab", "");
        UserAccountsManager::instance()->setCurrentAccount(_PreviousAccount);
        StartupRoutineTest::TearDown();
    }

    // The user's workspace file as an earlier run left it.
    void storeWorkspace(const std::string& currentTab)
    {
        writeFile(Workspace::filePath(_Workspaces.path(), login),
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DzWorkspace>\n<DzParam name=\"current_tab\" value=\""
                      + currentTab + "\"/>\n</DzWorkspace>\n");
    }

    const std::string login = "ala.nowak@example.com";
    TempDir _Workspaces;
    UserAccountPtr _PreviousAccount;
};

} // namespace

TEST_F(StartupWorkspaceTest, TheUsersStoredPageIsCurrentWhenTheWindowFirstShows)
{
    // optionsTaTab is the form's own first page; the others come from the user's file only.
    for (const char* page : {"optionsQuotationsTab", "optionsSearchTab", "optionsPortfolioTab"}) {
        SCOPED_TRACE(page);
        storeWorkspace(page);
        std::string shownPage;
        bool shown = false;
        services.atAccountCheck = [&] {
            const std::shared_ptr<MainWindow> window = MainWindow::instance();
            shown = window->isVisible();
            shownPage = window->optionsTabWidget->currentWidget()->objectName().toStdString();
        };

        run();

        EXPECT_TRUE(shown);
        EXPECT_EQ(page, shownPage);
        MainWindow::releaseInstance();
        Workspace::instance()->setParam("current_tab", "");
    }
}

namespace {

// Counts the save-workspace questions while it lives, each answered "Nie".
class SaveQuestionCounter
{
public:
    SaveQuestionCounter()
    {
        QObject::connect(&_Timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<SaveWorkspaceDialog*>(QApplication::activeModalWidget())) {
                ++count;
                dialog->noPushButton->click();
            }
        });
        _Timer.start(10);
    }

    int count = 0;

private:
    QTimer _Timer;
};

// The window built and started as the program does it, over the program's own workspace store
// as the start-up finds it: in a process of its own, where no earlier test has set anything.
void startAsTheProgramDoes(RecordingServices& services, const std::string& workspaces, const std::string& login,
                           const std::function<int()>& run)
{
    openOptionsInTemporaryFolder();
    programDatabase();
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    options->set("workspace_dir", workspaces);
    options->set("update_changes", programBuild);
    options->set("show_autobackup_dlg", "0");
    options->set("save_autobackup", "0");
    UserAccountsManager::instance()->setCurrentAccount(std::make_shared<UserAccount>(login, "", false, "ala"));
    services.atLoadWorkspace = [] { ProgramStartupServices().loadWorkspace(); };
    services.makeWindow = [] { return ProgramStartupServices().createMainWindow(); };
    run();
}

} // namespace

// Started, logged in, every page looked at: closing asks nothing, whether the user's workspace
// file exists or not. A setting changed afterwards is asked about.
TEST_F(StartupRoutineTest, ClosingAsksToSaveTheWorkspaceOnlyAfterAChange)
{
    for (const bool storedBefore : {false, true}) {
        SCOPED_TRACE(storedBefore ? "a workspace saved by an earlier run" : "no workspace file yet");
        expectPassesInAFreshProcess([this, storedBefore] {
            TempDir workspaces;
            const std::string login = "ala.nowak@example.com";
            if (storedBefore)
                writeFile(Workspace::filePath(workspaces.path(), login),
                          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DzWorkspace>\n"
                          "<DzParam name=\"current_tab\" value=\"optionsQuotationsTab\"/>\n"
                          "<DzParam name=\"ta_show_volume\" value=\"1\"/>\n</DzWorkspace>\n");
            startAsTheProgramDoes(services, workspaces.path(), login, [this] { return run(); });
            const std::shared_ptr<MainWindow> window = MainWindow::instance();
            ASSERT_TRUE(window);
            window->show();
            QTabWidget& pages = *window->optionsTabWidget;
            for (int i = 0; i < pages.count(); ++i) {
                pages.setCurrentIndex(i);
                QCoreApplication::processEvents();
            }
            pages.setCurrentIndex(0);
            QCoreApplication::processEvents();
            {
                SaveQuestionCounter questions;
                window->close();
                EXPECT_EQ(0, questions.count);
            }

            window->show();
            window->showVolumeCheckBox->click();
            SaveQuestionCounter questions;
            window->close();
            EXPECT_EQ(1, questions.count);
            MainWindow::releaseInstance();
        });
    }
}
