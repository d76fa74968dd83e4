#include "app/SplashScreen.h"
#include "app/StartupRoutine.h"
#include "app/StartupServices.h"
#include "controller/QuotationDataServer.h"
#include "controller/SQLiteDbController.h"
#include "network/DataDownloader.h"
#include "network/DownloadThreads.h"
#include "network/ServerManager.h"
#include "network/ServiceSettings.h"
#include "platform/SingleInstance.h"
#include "platform/SystemMessageBox.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/TestService.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/DzException.h"
#include "utilities/LogManager.h"
#include "view/dialogs/ProgressDialog.h"
#include "vuz/Engine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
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

const std::vector<std::string> stageFourUpToTheDownload = {
    "=== START DATA INITIALIZATION ===", "=== END DATA INITIALIZATION ===", "DONE"};
const std::vector<std::string> stageFourFromTheThreads = {"Start logic", "Init network", "Init update mgr", "DONE"};
const std::vector<std::string> normalLog = normalStageOneLog + stageFourUpToTheDownload + stageFourFromTheThreads;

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
    std::string refreshQuotationValue = "automatically";
    std::function<std::unique_ptr<InitialServerConnectionThread>()> makeInitialDownloadThread;
    bool loggedIn = false;
    // Run as the network thread is asked for and as the account is asked about.
    std::function<void()> atThreads;
    std::function<void()> atAccountCheck;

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
    std::string refreshQuotation() override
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

const std::vector<std::string> allServiceCalls = {
    "configureDatabase", "upgradeDatabaseSchema", "upgradeSettingsSchema", "loadSettings",
    "storedFontSize",    "loadUserAccounts",      "loadPortfolios",        "applyProxySettings",
    "refreshQuotation",  "createNetworkThread",   "network start",         "createUpdateThread",
    "update start",      "hasCurrentAccount",     "network stop",          "update stop",
};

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

    EXPECT_EQ(StartupRoutine::Finished, run());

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
    EXPECT_EQ(StartupRoutine::Finished, run());
    EXPECT_EQ(11, QApplication::font().pixelSize());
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

            EXPECT_EQ(StartupRoutine::Finished, run());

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
        // The option the first-start wizard stores: without it no download and no thread starts.
        {"refreshQuotation",
         [] { throw std::runtime_error("Application option: \"refresh_quotation\" doesn't exist."); },
         normalStageOneLog.size() + stageFourUpToTheDownload.size(),
         "!!!ERROR: Application option: \"refresh_quotation\" doesn't exist. Type: std::runtime_error",
         "Application option: \"refresh_quotation\" doesn't exist. Type: std::runtime_error", true},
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
    EXPECT_TRUE(requests.count() == 1 || requests.wait(5000));
    EXPECT_EQ(1, requests.count());
}

TEST_F(StartupRoutineTest, WithALoggedInUserTheEventLoopRunsAndItsResultIsTheExitCode)
{
    services.loggedIn = true;
    services.atAccountCheck = [] { QTimer::singleShot(0, [] { QCoreApplication::exit(7); }); };

    EXPECT_EQ(7, run());

    EXPECT_EQ(normalLog + std::vector<std::string>{"Start main loop"}, log());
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
        const std::vector<std::string> known = normalLog + downloadLines;
        std::vector<std::string> lines;
        for (const std::string& line : log())
            if (std::find(known.begin(), known.end(), line) != known.end())
                lines.push_back(line);
        return lines;
    }

    const std::vector<std::string> downloadLines = {"Start initial data downloading", "End initial data downloading"};
    const std::vector<std::string> downloadLog =
        normalStageOneLog + stageFourUpToTheDownload + downloadLines + stageFourFromTheThreads;
    const std::vector<std::string> downloadCalls = [] {
        std::vector<std::string> calls = allServiceCalls;
        calls.insert(std::find(calls.begin(), calls.end(), "createNetworkThread"), "createInitialDownloadThread");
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

    EXPECT_EQ(StartupRoutine::Finished, run());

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

TEST_F(StartupDownloadTest, ClosingTheDialogEarlyStopsTheDownloadBeforeTheStartUpGoesOn)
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

    EXPECT_EQ(StartupRoutine::Finished, run());

    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_TRUE(waitingForShares.isValid());
    EXPECT_EQ(downloadLog, startupLog());
    EXPECT_EQ(downloadCalls, services.calls);
    // Stopped where it was: nothing of the shares list stored, and no later step asked for.
    EXPECT_EQ(0, count("shares"));
    EXPECT_EQ(0, requestsTo("get_indices_list.php"));
    EXPECT_FALSE(Vuz::Engine::instance()->isRegistered(ProgressDialog::ReceiverName));
}
