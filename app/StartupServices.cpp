#include "app/StartupServices.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/TaskDispatcher.h"
#include "model/StockList.h"
#include "model/Workspace.h"
#include "model/PortfolioManager.h"
#include "model/UserAccountsManager.h"
#include "network/DataDownloader.h"
#include "network/DownloadThreads.h"
#include "network/NetworkThread.h"
#include "network/UpdateThread.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "utilities/ProxySettings.h"
#include "view/MainWindow.h"
#include "view/dialogs/AccountRemainderDialog.h"
#include "view/dialogs/FirstStartDialog.h"
#include "view/dialogs/UserLoginDialog.h"
#include "view/menutabs/WelcomeTab.h"

#include <thread>

namespace Dazorez {

namespace {

// A thread holder of the program (start(), terminate(), and a destructor that stops a thread
// still running) seen through the start-up's interface.
template <class Holder>
class HeldThread : public StartupThread
{
public:
    void start() override { _Holder.start(); }
    void terminate() override { _Holder.terminate(); }

private:
    Holder _Holder;
};

} // namespace

void ProgramStartupServices::configureDatabase()
{
    QuotationDataServer::instance()->setPragmas();
    ApplicationOptions::instance()->threadStartHook();
}

void ProgramStartupServices::upgradeDatabaseSchema()
{
    // Creates the tables a new database lacks and brings those of earlier versions to the current form.
    QuotationDataServer::instance()->upgradeSchema();
}

void ProgramStartupServices::upgradeSettingsSchema()
{
    ApplicationOptions::instance()->upgradeSchema();
}

void ProgramStartupServices::loadSettings()
{
    ApplicationOptions::instance()->load();
}

std::optional<int> ProgramStartupServices::storedFontSize()
{
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    if (!options->contains(Option::FontSize))
        return std::nullopt;
    return options->get<int>(Option::FontSize);
}

void ProgramStartupServices::loadUserAccounts()
{
    UserAccountsManager::instance()->loadAccounts();
}

void ProgramStartupServices::loadPortfolios()
{
    PortfolioManager::instance()->loadPortfolios();
}

void ProgramStartupServices::applyProxySettings()
{
    Dazorez::applyProxySettings();
}

bool ProgramStartupServices::hasFirstStartOption()
{
    // Only the key counts: any value, even an empty one, means the wizard was finished once.
    return ApplicationOptions::instance()->contains(Option::FirstStartWizard);
}

void ProgramStartupServices::runFirstStartWizard()
{
    FirstStartDialog dialog;
    dialog.exec();
}

bool ProgramStartupServices::hasDefaultAccount()
{
    return UserAccountsManager::instance()->getDefaultAccount() != nullptr;
}

void ProgramStartupServices::runAccountReminder()
{
    AccountRemainderDialog dialog(nullptr);
    dialog.exec();
}

bool ProgramStartupServices::needsLogin()
{
    const std::shared_ptr<UserAccountsManager> accounts = UserAccountsManager::instance();
    return !accounts->getDefaultAccount() || !accounts->getCurrentAccount();
}

void ProgramStartupServices::runLoginDialog()
{
    // The constructor already logs a stored automatic login in.
    UserLoginDialog dialog;
    if (!UserAccountsManager::instance()->getCurrentAccount())
        dialog.exec();
}

void ProgramStartupServices::loadWorkspace()
{
    Workspace::instance()->load();
}

std::shared_ptr<QMainWindow> ProgramStartupServices::createMainWindow()
{
    const std::shared_ptr<MainWindow> window = MainWindow::instance();
    window->showUpdateChangesDialog();
    window->initialize();
    return window;
}

void ProgramStartupServices::loadStockList()
{
    const std::shared_ptr<StockList> stocks = StockList::instance();
    stocks->initialize();
    // Filled at once, not at the first processing pass: the window's lists need the stocks.
    stocks->onShareListChanged(nullptr);
    stocks->onNcShareListChanged(nullptr);
}

int ProgramStartupServices::processorCount()
{
    return static_cast<int>(std::thread::hardware_concurrency());
}

void ProgramStartupServices::startWorkers(int count)
{
    TaskDispatcher::instance()->startWorkers(count);
}

std::vector<PropagationStep> ProgramStartupServices::propagationSteps()
{
    return propagationStepsOf([] { return QuotationDataServer::instance(); });
}

void ProgramStartupServices::initShareList()
{
    MainWindow::instance()->idleUpdateShareList(false);
}

void ProgramStartupServices::initIndicesList()
{
    MainWindow::instance()->idleUpdateIndicesList();
}

void ProgramStartupServices::initNewConnectList()
{
    MainWindow::instance()->idleUpdateNewConnectList();
}

void ProgramStartupServices::initEod()
{
    MainWindow::instance()->idleUpdateEod();
}

void ProgramStartupServices::initStats()
{
    MainWindow::instance()->optionsWelcomeTab->updateSessionCountdown();
}

void ProgramStartupServices::propagateAllData()
{
    MainWindow::instance()->idleFunction(false);
}

void ProgramStartupServices::scheduleIdleFunction()
{
    MainWindow::instance()->scheduleIdleFunction();
}

MainWindowPlacement ProgramStartupServices::mainWindowPlacement()
{
    const std::shared_ptr<Workspace> workspace = Workspace::instance();
    return MainWindowPlacement{workspace->getMainWindowStatus(),
                               QRect(workspace->getX(), workspace->getY(), workspace->getWidth(), workspace->getHeight())};
}

std::optional<std::string> ProgramStartupServices::refreshQuotation()
{
    const std::string value = ApplicationOptions::instance()->textOrEmpty(Option::RefreshQuotation);
    if (value.empty())
        return std::nullopt;
    return value;
}

std::unique_ptr<InitialServerConnectionThread> ProgramStartupServices::createInitialDownloadThread()
{
    // The downloader is made here, on the GUI thread, where its receiver joins the engine; the
    // thread would otherwise make it on its own thread.
    return std::make_unique<InitialServerConnectionThread>(DataDownloader::instance().get());
}

std::unique_ptr<StartupThread> ProgramStartupServices::createNetworkThread()
{
    return std::make_unique<HeldThread<NetworkThread>>();
}

std::unique_ptr<StartupThread> ProgramStartupServices::createUpdateThread()
{
    return std::make_unique<HeldThread<UpdateThread>>();
}

bool ProgramStartupServices::hasCurrentAccount()
{
    return UserAccountsManager::instance()->getCurrentAccount() != nullptr;
}

std::vector<PropagationStep> propagationStepsOf(const std::function<std::shared_ptr<QuotationDataServer>()>& server)
{
    using Call = void (QuotationDataServer::*)();
    const auto step = [&server](const char* caption, const char* label, Call call) {
        return PropagationStep{caption, label, [server, call] { (server().get()->*call)(); }};
    };
    using Q = QuotationDataServer;
    return {
        step("portfolio list", "portfolio list propagation", &Q::publishPortfoliosListChanged),
        step("sets list", "sets list propagation", &Q::publishSetsListChanged),
        step("shares list", "share list propagation", &Q::publishShareListChanged),
        step("indices list", "indices list propagation", &Q::notifyIndicesListUpdate),
        step("futures list", "futures list propagation", &Q::publishFuturesListChanged),
        step("world indices list", "world indices list propagation", &Q::notifyWorldIndicesListUpdate),
        step("pension funds list", "pension funds list propagation", &Q::notifyPensionFundsListUpdate),
        step("newconnect list", "newconnect list propagation", &Q::publishNcShareListChanged),
        step("etf list", "etf list propagation", &Q::publishEtfListChanged),
        step("currency list", "currency list propagation", &Q::publishCurrencyListChanged),
        step("avg nbp list", "avg nbp list propagation", &Q::publishAvgNbpListChanged),
        step("subfilters list", "subfilters list propagation", &Q::publishSubfiltersListChanged),
        step("shares quotation", "share quotation propagation", &Q::publishShareQuotationsChanged),
        step("indices quotation", "indices quotation propagation", &Q::publishIndicesQuotationsChanged),
        step("futures quotation", "futures quotation propagation", &Q::publishFuturesQuotationsChanged),
        step("world indices quotation", "world indices quotation propagation",
             &Q::publishWorldIndicesQuotationsChanged),
        step("newconnect quotation", "newconnect quotation propagation", &Q::publishNcShareQuotationsChanged),
        step("etf quotation", "etf quotation propagation", &Q::publishEtfQuotationsChanged),
        step("currency quotation", "currency quotation propagation", &Q::publishCurrencyQuotationsChanged),
        step("avg nbp quotation", "avg nbp quotation propagation", &Q::publishAvgNbpQuotationsChanged),
        step("pension funds quotation", "pension funds quotation propagation",
             &Q::publishPensionFundsQuotationsChanged),
        step("subfilters", "subfilters propagation", &Q::publishAllSubfilterContentsChanged),
        step("dividend information", "dividend information propagation", &Q::notifyDividendInformationUpdate),
        step("split information", "split information propagation", &Q::notifySplitInformationUpdate),
        step("issuance information", "issuance information propagation", &Q::notifyIssuanceInformationUpdate),
        step("call information", "call information propagation", &Q::notifyCallInformationUpdate),
        step("portfolios information", "portfolio information propagation", &Q::publishAllPortfolioContentsChanged),
        step("stop loss information", "stop loss information propagation", &Q::publishAllStopLossListsChanged),
        step("take profit information", "take profit information propagation", &Q::publishAllTakeProfitListsChanged),
        step("alert list information", "alert list information propagation", &Q::publishAllAlertsListsChanged),
        PropagationStep{"user notes", "user notes propagation",
                        [server] { server()->publishUserNoteChanged("general_notes", ""); }},
        step("watch list information", "sets list information propagation", &Q::publishAllSetContentsChanged),
        step("fast orders information", "fast orders information propagation", &Q::publishFastOrdersSetChanged),
        step("bossa update stocks information", "bossa update stocks information propagation",
             &Q::publishBossaUpdateStocksListChanged),
    };
}

} // namespace Dazorez
