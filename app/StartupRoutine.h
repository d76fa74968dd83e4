#pragma once

#include <QFont>
#include <QString>
#include <QTranslator>

#include <memory>

class QMainWindow;

namespace Dazorez {

class InitialServerConnectionThread;
class SingleInstance;
class SplashScreen;
class StartupServices;
class StartupThread;

// The program's start-up, from the single-instance check to the end of the run; its result is
// the process's exit code. Runs once, on the GUI thread, inside any QApplication.
//
// Every step writes its caption to the log before it runs. A few steps have a guard of their own
// that reports a failure and lets the start-up go on; a failure anywhere else is reported by the
// outer handler and ends the start-up.
class StartupRoutine
{
public:
    // When the event loop runs, its own result is the exit code instead of Finished.
    enum ExitCode { Finished = 0, AnotherCopyRunning = 1, StartupFailed = 2 };

    // programDirectory becomes the working directory: log.txt and data/ are found there.
    StartupRoutine(StartupServices& services, SingleInstance& singleInstance, QString programDirectory);
    ~StartupRoutine();
    StartupRoutine(const StartupRoutine&) = delete;
    StartupRoutine& operator=(const StartupRoutine&) = delete;

    int run();

    // The splash screen while the start-up shows it; null before and after.
    SplashScreen* splashScreen() const { return _Splash.get(); }

    // The widget style the program asks for, and the one used where that is not installed.
    static const char* const preferredStyle;
    static const char* const fallbackStyle;

private:
    void runStageOne();
    // First start, account and the hidden main window.
    void runStageTwo();
    // Every list and quotation kind announced once, so that every view loads itself.
    void runStageThree();
    // From the data initialisation to the shutdown; returns the exit code.
    int runStageFour();
    void runInitialDownload();
    void showMainWindow();
    // The network thread, then the update thread, then a first download still running: each is
    // asked to stop and waited for a bounded time, once.
    void stopThreads();
    void stopInitialDownload();
    void showSplashMessage(const QString& message);
    void closeSplashScreen();

    StartupServices& _Services;
    SingleInstance& _SingleInstance;
    QString _ProgramDirectory;
    QFont _Font;
    QTranslator _Translator;
    std::unique_ptr<SplashScreen> _Splash;
    std::shared_ptr<QMainWindow> _MainWindow;
    std::unique_ptr<InitialServerConnectionThread> _InitialDownload;
    std::unique_ptr<StartupThread> _NetworkThread;
    std::unique_ptr<StartupThread> _UpdateThread;
};

} // namespace Dazorez
