#include "app/StartupRoutine.h"

#include "app/DazorezApplication.h"
#include "app/SplashScreen.h"
#include "app/StartupGuards.h"
#include "app/StartupServices.h"
#include "controller/TaskDispatcher.h"
#include "model/Workspace.h"
#include "network/DownloadThreads.h"
#include "platform/SingleInstance.h"
#include "platform/SystemMessageBox.h"
#include "platform/gui/ProgramFont.h"
#include "platform/gui/ProgramStyle.h"
#include "utilities/LogManager.h"
#include "utilities/ThreadStop.h"
#include "utilities/WarsawTime.h"
#include "view/dialogs/ProgressDialog.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>

#include <utility>

namespace Dazorez {

namespace {

const int defaultFontPixelSize = 11;
// How long the shutdown waits for a first download that is still running.
const unsigned long initialDownloadStopWaitMs = 5000;

void log(const char* caption)
{
    LogManager::instance()->log(caption);
}

QStyle* createProgramStyle()
{
    QStyle* base = QStyleFactory::create(StartupRoutine::preferredStyle);
    if (!base)
        base = QStyleFactory::create(StartupRoutine::fallbackStyle);
    return new ProgramStyle(base);
}

} // namespace

const char* const StartupRoutine::preferredStyle = "Plastique";
const char* const StartupRoutine::fallbackStyle = "Fusion";

StartupRoutine::StartupRoutine(StartupServices& services, SingleInstance& singleInstance, QString programDirectory)
    : _Services(services), _SingleInstance(singleInstance), _ProgramDirectory(std::move(programDirectory))
{
}

StartupRoutine::~StartupRoutine()
{
    stopThreads();
}

int StartupRoutine::run()
{
    // Before the log is opened: opening it empties it, and it is the running copy's log.
    if (!_SingleInstance.claim()) {
        _SingleInstance.askRunningCopyToShowWindows();
        SystemMessageBox::instance()->information(SystemMessageBox::AlreadyRunning);
        return AnotherCopyRunning;
    }

    try {
        runStageOne();
        runStageTwo();
        runStageThree();
        return runStageFour();
    } catch (...) {
        reportUnhandledException(std::current_exception());
        // The process ends with the routine: no thread may outlive it, and the splash screen
        // must not stay up in front of it.
        stopThreads();
        closeSplashScreen();
        return StartupFailed;
    }
}

void StartupRoutine::runStageOne()
{
    // Every relative path of the program (log, data, pictures) is relative to its own folder.
    QDir::setCurrent(_ProgramDirectory);
    LogManager::instance()->init("log.txt");
    log("Application start");
    // A clock the test aid set (main): every stamp of the log reads it, and the log says so once.
    const std::string warsawTime = clockStartedFromEnvironment();
    if (!warsawTime.empty())
        LogManager::instance()->log("Clock set from DZ_WARSAW_TIME: " + warsawTime + " (Warsaw time)");

    // The forms were laid out for Windows' dialog font; its metric twin keeps their texts whole.
    const QString family = installProgramFontFamily();
    if (!family.isEmpty())
        _Font.setFamily(family);
    _Font.setPixelSize(defaultFontPixelSize);
    QApplication::setFont(_Font);

    _Splash = std::make_unique<SplashScreen>();
    _Splash->setPixmap(QPixmap("data/images/dz_splash_screen.png"));
    showSplashMessage(QStringLiteral("Inicjalizacja programu..."));
    _Splash->show();

    log("Loading Qt plugins");
    DazorezApplication::loadImagePlugins();
    log("DONE");

    log("Database configuration");
    _Services.configureDatabase();

    // Qt 5 has no codec for C strings or tr(): every narrow text inside the program is UTF-8.

    log("Loading language");
    // Qt's own texts (standard buttons, dialogs) in Polish where the system has the translation.
    if (_Translator.load(QStringLiteral("qtbase_pl"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&_Translator);

    log("Database structure update");
    showSplashMessage(QStringLiteral("Aktualizacja bazy danych..."));
    runGuardedStep("databese structure update", [this] { _Services.upgradeDatabaseSchema(); });
    runGuardedStep("settings databese structure update", [this] { _Services.upgradeSettingsSchema(); });

    log("Loding settings");
    runGuardedStep("loading settings", [this] { _Services.loadSettings(); });

    if (const std::optional<int> fontSize = _Services.storedFontSize()) {
        _Font.setPixelSize(*fontSize);
        QApplication::setFont(_Font);
    }

    log("Loding user accounts");
    runGuardedStep("loding user accounts", [this] { _Services.loadUserAccounts(); });

    log("Loding portfolios");
    runGuardedStep("loding portfolios", [this] { _Services.loadPortfolios(); });

    log("Set proxy settings");
    _Services.applyProxySettings();

    QApplication::setStyle(createProgramStyle());
}

void StartupRoutine::runStageTwo()
{
    // Stays up behind the dialogs until the main window is being made.
    showSplashMessage(QStringLiteral("Pobieranie listy serwerów..."));

    if (!_Services.hasFirstStartOption()) {
        log("First start wizzard");
        _Services.runFirstStartWizard();
    }
    if (!_Services.hasDefaultAccount()) {
        log("Show account reminder dialog");
        _Services.runAccountReminder();
    }
    // Asked afresh: the wizard or the reminder may have logged a user in.
    if (_Services.needsLogin()) {
        log("Show user login dialog");
        _Services.runLoginDialog();
    }

    showSplashMessage(QStringLiteral("Inicjalizacja okna głównego..."));
    log("Loading workspace");
    _Services.loadWorkspace();

    log("Create main window");
    _MainWindow = _Services.createMainWindow();
    _MainWindow->setObjectName(QStringLiteral("DazorezClass"));
    _MainWindow->setWindowTitle(QStringLiteral("Dazorez Varezavu Edition 0.9.4.343"));
}

void StartupRoutine::runStageThree()
{
    log("=== START DATA PROPAGATION ===");
    showSplashMessage(QStringLiteral("Inicjalizacja danych..."));
    _Services.loadStockList();
    _Services.startWorkers(TaskDispatcher::workerCountFor(_Services.processorCount()));

    for (const PropagationStep& step : _Services.propagationSteps()) {
        LogManager::instance()->log(step.caption);
        runGuardedStep(step.label, step.run);
    }
    log("=== END DATA PROPAGATION ===");
}

int StartupRoutine::runStageFour()
{
    log("=== START DATA INITIALIZATION ===");
    log("shares list");
    showSplashMessage(QStringLiteral("Inicjalizacja listy akcji..."));
    runGuardedStep("share list init", [this] { _Services.initShareList(); });
    log("indices list");
    showSplashMessage(QStringLiteral("Inicjalizacja listy indeksów..."));
    runGuardedStep("indices list init", [this] { _Services.initIndicesList(); });
    log("newconnect list");
    showSplashMessage(QStringLiteral("Inicjalizacja listy akcji NewConnect..."));
    runGuardedStep("newconnect list init", [this] { _Services.initNewConnectList(); });
    log("eod data");
    showSplashMessage(QStringLiteral("Inicjalizacja danych końcowo-dniowych..."));
    runGuardedStep("eod init", [this] { _Services.initEod(); });
    log("stats");
    showSplashMessage(QStringLiteral("Inicjalizacja statystyk..."));
    runGuardedStep("stats init", [this] { _Services.initStats(); });
    log("=== END DATA INITIALIZATION ===");

    showSplashMessage(QStringLiteral("Pobieranie danych..."));
    log("=== PROPAGATE ALL DATA ===");
    runGuardedStep("main loop single call", [this] { _Services.propagateAllData(); });
    log("DONE");

    // Without the option (a first-start wizard closed early) the first download runs: the user
    // would otherwise never reach the window.
    const std::optional<std::string> refresh = _Services.refreshQuotation();
    if (!refresh)
        log("No refresh_quotation option: the initial data download runs");
    if (refresh != std::optional<std::string>("automatically"))
        runInitialDownload();

    log("Start logic");
    _Services.scheduleIdleFunction();
    showSplashMessage(QStringLiteral("Tworzenie wątków..."));

    log("Init network");
    _NetworkThread = _Services.createNetworkThread();
    _NetworkThread->start();

    log("Init update mgr");
    _UpdateThread = _Services.createUpdateThread();
    _UpdateThread->start();

    showSplashMessage(QStringLiteral("Uruchamianie okana aplikacji..."));
    log("Load window preferences");
    showMainWindow();
    // The window has stored what it shows; what the user changes from now on is a change.
    Workspace::instance()->markUnchanged();
    log("DONE");

    // Stage 2 ends only with a user logged in; without one there is nothing to run.
    int result = StartupFailed;
    if (_Services.hasCurrentAccount()) {
        log("Start main loop");
        result = QApplication::exec();
    }

    log("Shutdown");
    stopThreads();
    return result;
}

void StartupRoutine::showMainWindow()
{
    const MainWindowPlacement placement = _Services.mainWindowPlacement();
    if (placement.status == "normal") {
        _MainWindow->setGeometry(placement.geometry);
        log("Process events");
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        log("Show ws window");
        _MainWindow->show();
    } else {
        log("Process events");
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        log("Show window");
        _MainWindow->showMaximized();
    }
    if (_Splash)
        _Splash->finish(_MainWindow.get());
    closeSplashScreen();
}

void StartupRoutine::runInitialDownload()
{
    log("Start initial data downloading");
    auto dialog = std::make_unique<ProgressDialog>();
    _InitialDownload = _Services.createInitialDownloadThread();
    _InitialDownload->setProgressDialog(dialog->progress());
    _InitialDownload->start(QThread::LowPriority);
    dialog->raise();
    // Returns when the download is done, or when the user closes the dialog (Escape, the close
    // button); then the download goes on without it until it ends or the program does.
    dialog->exec();
    log("End initial data downloading");
    // Detached under the progress lock before the dialog goes: nothing writes to it afterwards.
    _InitialDownload->setProgressDialog(nullptr);
    dialog.reset();
}

void StartupRoutine::stopInitialDownload()
{
    if (!_InitialDownload)
        return;
    log("Stop initial data downloading");
    _InitialDownload->setProgressDialog(nullptr);
    // A download that has set its done flag is only returning; the request changes nothing then.
    if (!stopThreadWithin(_InitialDownload.get(), initialDownloadStopWaitMs, LateThread::StaysWithCaller)) {
        // A running thread cannot be destroyed; it ends with the process.
        LogManager::instance()->log("Initial data download still running at exit");
        _InitialDownload.release();
        return;
    }
    _InitialDownload.reset();
}

void StartupRoutine::stopThreads()
{
    if (_NetworkThread) {
        log("Stop network");
        _NetworkThread->terminate();
        _NetworkThread.reset();
    }
    if (_UpdateThread) {
        log("Stop update mgr");
        _UpdateThread->terminate();
        _UpdateThread.reset();
    }
    stopInitialDownload();
}

void StartupRoutine::showSplashMessage(const QString& message)
{
    _Splash->showMessage(message, Qt::AlignRight | Qt::AlignTop, Qt::black);
}

void StartupRoutine::closeSplashScreen()
{
    if (!_Splash)
        return;
    _Splash->close();
    _Splash.reset();
}

} // namespace Dazorez
