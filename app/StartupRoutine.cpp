#include "app/StartupRoutine.h"

#include "app/DazorezApplication.h"
#include "app/SplashScreen.h"
#include "app/StartupGuards.h"
#include "app/StartupServices.h"
#include "platform/SingleInstance.h"
#include "platform/SystemMessageBox.h"
#include "utilities/LogManager.h"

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

StartupRoutine::~StartupRoutine() = default;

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
        // Nothing follows the first stage yet: the start-up ends here.
        closeSplashScreen();
        return Finished;
    } catch (...) {
        reportUnhandledException(std::current_exception());
        // The process ends with the routine, so the splash screen must not stay up in front of it.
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
