#include "app/SplashScreen.h"
#include "app/StartupRoutine.h"
#include "app/StartupServices.h"
#include "platform/SingleInstance.h"
#include "platform/SystemMessageBox.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "utilities/DzException.h"
#include "utilities/LogManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>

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

// Stands in for the services: records each call and throws where the test says.
class RecordingServices : public StartupServices
{
public:
    std::vector<std::string> calls;
    std::map<std::string, std::function<void()>> failures;
    std::optional<int> fontSize;
    std::function<void()> duringLoadSettings;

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

private:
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

bool anySplashScreenVisible()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<SplashScreen*>(window) && window->isVisible())
            return true;
    return false;
}

} // namespace

TEST_F(StartupRoutineTest, NormalStageOneLogsEveryCaptionInOrderAndEndsWithTheSplashClosed)
{
    services.fontSize = 13;
    QString splashMessage;
    bool splashVisible = false;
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

    EXPECT_EQ(normalStageOneLog, log());
    EXPECT_EQ(allServiceCalls, services.calls);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(splashVisible);
    EXPECT_EQ(QStringLiteral("Aktualizacja bazy danych..."), splashMessage);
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
            std::vector<std::string> expected = normalStageOneLog;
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
        const char* lastCaption;
        std::string logLine;
        std::string box;   // empty: no box
        bool boxBeforeLog; // else the line is written first
    };
    const Case cases[] = {
        {"configureDatabase",
         [] { throw DzException(__FILE__, __LINE__, DzException::CannotOpenDatabase, "unable to open database file"); },
         "Database configuration", "!!!ERROR: unable to open database file Type: Dazorez::DzException",
         "unable to open database file Type: Dazorez::DzException", true},
        {"storedFontSize",
         [] { throw std::runtime_error("Application option: \"font_size\" bad cast to int."); }, "Loding settings",
         "!!!ERROR: Application option: \"font_size\" bad cast to int. Type: std::runtime_error",
         "Application option: \"font_size\" bad cast to int. Type: std::runtime_error", true},
        {"applyProxySettings", [] { throw std::bad_alloc(); }, "Set proxy settings", "!!!ERROR: bad allocation", "",
         false},
        {"applyProxySettings", [] { throw 7; }, "Set proxy settings",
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

        std::vector<std::string> expected(normalStageOneLog.begin(),
                                          std::find(normalStageOneLog.begin(), normalStageOneLog.end(), c.lastCaption) + 1);
        expected.push_back(c.logLine);
        EXPECT_EQ(expected, log());
        if (c.box.empty()) {
            EXPECT_TRUE(boxes().empty());
        } else {
            ASSERT_EQ(1u, boxes().size());
            EXPECT_EQ(c.box, boxes()[0].text);
            EXPECT_EQ(c.boxBeforeLog ? expected.size() - 1 : expected.size(), logLinesAtBox(0));
        }
        // Nothing after the failing call runs, and the splash screen does not stay behind.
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
