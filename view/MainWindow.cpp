#include "view/MainWindow.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/Workspace.h"
#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/LogManager.h"
#include "view/SecureWebAccess.h"
#include "view/dialogs/LogDialog.h"
#include "view/dialogs/SettingsDialog.h"
#include "view/menutabs/AlertsSignalsTab.h"
#include "view/menutabs/BooksTab.h"
#include "view/menutabs/BossaTab.h"
#include "view/menutabs/BrowserTab.h"
#include "view/menutabs/CommunityTab.h"
#include "view/menutabs/InformationTab.h"
#include "view/menutabs/NoteTab.h"
#include "view/menutabs/PortfolioTab.h"
#include "view/menutabs/PortfolioWindowHooks.h"
#include "view/menutabs/QuotationTab.h"
#include "view/menutabs/SearchResultTableWidget.h"
#include "view/menutabs/SearchTab.h"
#include "view/menutabs/TechnicalAnalysisTab.h"
#include "view/menutabs/WelcomeTab.h"
#include "view/widgets/DazorezBar.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/Messages.h"
#include "vuz/events/NameEvents.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QShortcut>

namespace Dazorez {

const char* const MainWindow::ReceiverName = "MainWindow";

namespace {

std::shared_ptr<MainWindow>& instanceHolder()
{
    static std::shared_ptr<MainWindow> window;
    return window;
}

} // namespace

std::shared_ptr<MainWindow> MainWindow::instance()
{
    std::shared_ptr<MainWindow>& window = instanceHolder();
    if (!window) {
        // Widgets cannot be destroyed once the application object is gone: a window still held
        // then (the application never released it) is left to the end of the process.
        window.reset(new MainWindow(), [](MainWindow* w) {
            if (QCoreApplication::instance())
                delete w;
        });
    }
    return window;
}

void MainWindow::releaseInstance()
{
    instanceHolder().reset();
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setupUi(this);
    idleTimer.setSingleShot(true);
    Vuz::Engine::instance()->setTimeBudget(100);
}

MainWindow::~MainWindow()
{
    stopEodDownloadAtExit();
    if (_Database)
        _Database->removeEodQuotationUpdateListener(this);
    // A status change from a download thread must not reach a window that is gone.
    ApplicationStatus::instance()->removeListener(this);
    if (_PortfolioHooksInstalled)
        setPortfolioWindowHooks(PortfolioWindowHooks());
    if (hasName() && Vuz::Engine::isAlive())
        Vuz::Engine::instance()->releaseReceiver(this);
    delete connectionStatusButton;
    delete dazorezBar;
    delete findShortcut;
    delete undoShortcut;
}

void MainWindow::initialize()
{
    initialize(QuotationDataServer::instance(), ApplicationOptions::instance());
}

void MainWindow::initialize(std::shared_ptr<QuotationDataServer> database, std::shared_ptr<ApplicationOptions> options)
{
    _Database = std::move(database);
    _Options = std::move(options);
    Vuz::Engine* engine = Vuz::Engine::instance();

    LogDialog::installInLog();
    _Log = LogManager::instance();
    _Log->createLogDialog(this);
    setName(ReceiverName);
    engine->registerReceiver(this);
    setHandler(Vuz::messageTypeId<MsgShowErrorDialog>(), this, &MainWindow::onShowErrorDialog);
    // Every run starts online; the option is never stored.
    _Options->set(Option::OfflineMode, false);
    installPortfolioWindowHooks();
    initializeTabs();
    connectActions();
    subscribe<EvtPortfolioContentChanged>(&MainWindow::onPortfolioContentChanged);
    subscribe<EvtSetContentChanged>(&MainWindow::onSetContentChanged);
    connect(&idleTimer, &QTimer::timeout, this, qOverload<>(&MainWindow::idleFunction));
    connect(&chatRefreshTimer, &QTimer::timeout, optionsCommunityTab, &CommunityTab::updateChat);
    ApplicationStatus::instance()->addListener(this);
    // The status known now is shown by the first idle pass.
    onApplicationStatus(0);
    subscribe<EvtShareListChanged>(&MainWindow::onShareListChanged);
    _Database->addEodQuotationUpdateListener(this);
    subscribe<EvtEnableOfflineMode>(&MainWindow::onEnableOfflineMode);
    subscribe<EvtShowSurvey>(&MainWindow::onShowSurvey);
    subscribe<EvtShowMessage>(&MainWindow::onShowMessage);
    // Hidden, and nothing loads it: should that change, it goes over the program's TLS settings
    // like every other view.
    SecureWebAccess::install(advertisementsWebView, _Options->textOrEmpty(ServiceSettings::CaFileKey));
    advertWidget->hide();
    restoreCurrentTab();
}

void MainWindow::initializeTabs()
{
    createStatusBar();
    connect(&downloadSpeedTimer, &QTimer::timeout, this, &MainWindow::downloadSpeedStatusFunction);
    downloadSpeedTimer.start(1000);
    optionsTabWidget->setIconSize(QSize(40, 16));

    optionsWelcomeTab->initialize(this, _Database, _Options);
    optionsQuotationsTab->initialize(this, _Database, _Options);
    optionsTaTab->createConnections();
    optionsPortfolioTab->initialize();
    optionsInformationTab->setupWebViews(this, _Database, _Options);
    optionsCommunityTab->initialize(this);
    optionsNoteTab->initialize(noteTextEdit, _Database);
    optionsBooksTab->setupToolBar(_Options);
    optionsBrowserTab->setupToolBar(_Options);

    // Built by the form but never shown; they stay alive with the window.
    optionsTabWidget->removeTab(optionsTabWidget->indexOf(optionsBooksTab));
    optionsTabWidget->removeTab(optionsTabWidget->indexOf(optionsVirtualSETab));

    optionsBossaTab->initialize(_Database, _Options);
    optionsAlertsSignalsTab->initialize();
    optionsSearchTab->initialize(this);
    connect(searchResultTableWidget, &SearchResultTableWidget::plotIconClicked, this, &MainWindow::selectShareListItem);
    connect(searchResultTableWidget, &SearchResultTableWidget::goToInformationClicked, optionsInformationTab,
            &InformationTab::selectShareListItem);

    findShortcut = new QShortcut(QKeySequence::Find, this);
    connect(findShortcut, &QShortcut::activated, this, &MainWindow::focusQuickSearch);
    undoShortcut = new QShortcut(QKeySequence::Undo, this);
    connect(undoShortcut, &QShortcut::activated, this, &MainWindow::undoTaOperation);

    action_CleanUpDatabase->setVisible(false);
    action_TaxWizard->setVisible(false);
    menu_Workspace->menuAction()->setVisible(false);
}

// The portfolio page opens its dialogs over the window and hands the instrument to move to it.
void MainWindow::installPortfolioWindowHooks()
{
    PortfolioWindowHooks hooks;
    hooks.window = [this]() -> QWidget* { return this; };
    hooks.setInstrumentToMove = [this](const std::string& name, const std::string& ticker, const std::string& source) {
        setInstrumentToMove(name, ticker, source);
    };
    hooks.moveToPortfolio = [this] { moveToPortfolio(); };
    hooks.downloadSelectedEod = [this](const std::string& name, const std::string& ticker,
                                       const std::string& source) { downloadSelectedEod(name, ticker, source); };
    hooks.showHelp = [this](const QString& topic, const QString& section) { showHelp(topic, section); };
    setPortfolioWindowHooks(hooks);
    _PortfolioHooksInstalled = true;
}

void MainWindow::restoreCurrentTab()
{
    std::shared_ptr<Workspace> workspace = Workspace::instance();
    if (!workspace->hasParam("current_tab"))
        return;
    const QString name = QString::fromStdString(workspace->getParam<std::string>("current_tab"));
    if (name.isEmpty())
        return;
    // A page removed from the tab bar is still a child; it cannot become current.
    QWidget* page = optionsTabWidget->findChild<QWidget*>(name);
    if (page && optionsTabWidget->indexOf(page) >= 0)
        optionsTabWidget->setCurrentWidget(page);
}

void MainWindow::onEnableOfflineMode(Vuz::MessagePtr)
{
    _Options->set(Option::OfflineMode, true);
    action_SwitchOfflineOnlineMode->setText(QString::fromUtf8("Przełącz w tryb online"));
}

void MainWindow::showSettingsDialog(int tabIndex)
{
    execSettingsDialog(this, tabIndex);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The last seconds of typing in the notes are stored before the window and the database go.
    optionsNoteTab->savePendingNote();
    runClosingSteps();
    // The window cannot refuse to close.
    QMainWindow::closeEvent(event);
}

} // namespace Dazorez
