#include "app/StartupRoutine.h"

#include "app/DazorezApplication.h"
#include "app/SplashScreen.h"
#include "app/StartupGuards.h"
#include "app/StartupServices.h"
#include "network/DownloadThreads.h"
#include "platform/SingleInstance.h"
#include "platform/SystemMessageBox.h"
#include "utilities/LogManager.h"
#include "view/dialogs/ProgressDialog.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>

#include <utility>

namespace Dazorez {

namespace {

const int defaultFontPixelSize = 11;

void log(const char* caption)
{
    LogManager::instance()->log(caption);
}

QStyle* createProgramStyle()
{
    if (QStyle* style = QStyleFactory::create(StartupRoutine::preferredStyle))
        return style;
    return QStyleFactory::create(StartupRoutine::fallbackStyle);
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
    stopInitialDownload();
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
        // The first-start, account and main-window stages come here once those parts exist.
        return runStageFour();
    } catch (...) {
        reportUnhandledException(std::current_exception());
        // The process ends with the routine: no thread may outlive it, and the splash screen
        // must not stay up in front of it.
        stopInitialDownload();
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

int StartupRoutine::runStageFour()
{
    // The main window's lists, end-of-day data and statistics are initialised between these two
    // lines, and its first idle pass follows them, once the main window exists.
    log("=== START DATA INITIALIZATION ===");
    log("=== END DATA INITIALIZATION ===");
    showSplashMessage(QStringLiteral("Pobieranie danych..."));
    log("DONE");

    // Unguarded: without the option (the first-start wizard stores it) the start-up ends here.
    if (_Services.refreshQuotation() != "automatically")
        runInitialDownload();

    log("Start logic");
    showSplashMessage(QStringLiteral("Tworzenie wątków..."));

    log("Init network");
    _NetworkThread = _Services.createNetworkThread();
    _NetworkThread->start();

    log("Init update mgr");
    _UpdateThread = _Services.createUpdateThread();
    _UpdateThread->start();

    showSplashMessage(QStringLiteral("Uruchamianie okana aplikacji..."));
    // The splash screen finishes on the main window once there is one to show.
    closeSplashScreen();
    log("DONE");

    int result = Finished;
    if (_Services.hasCurrentAccount()) {
        log("Start main loop");
        result = QApplication::exec();
    }

    stopThreads();
    return result;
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
    // button); then the download is asked to stop, so that the start-up never goes on beside
    // a download of its own.
    dialog->exec();
    stopInitialDownload();
    log("End initial data downloading");
}

void StartupRoutine::stopInitialDownload()
{
    if (!_InitialDownload)
        return;
    _InitialDownload->setProgressDialog(nullptr);
    // A download that has set its done flag is only returning; the request changes nothing then.
    _InitialDownload->requestInterruption();
    // The thread may still ask the user something (its boxes are shown on this thread), so the
    // wait keeps serving events.
    while (!_InitialDownload->wait(20))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    _InitialDownload.reset();
}

void StartupRoutine::stopThreads()
{
    if (_NetworkThread) {
        _NetworkThread->terminate();
        _NetworkThread.reset();
    }
    if (_UpdateThread) {
        _UpdateThread->terminate();
        _UpdateThread.reset();
    }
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
