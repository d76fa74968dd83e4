#include "app/StartupServices.h"

#include "controller/QuotationDataServer.h"
#include "model/PortfolioManager.h"
#include "model/UserAccountsManager.h"
#include "network/DataDownloader.h"
#include "network/DownloadThreads.h"
#include "network/NetworkThread.h"
#include "network/UpdateThread.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ProxySettings.h"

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
    if (!options->contains("font_size"))
        return std::nullopt;
    return options->get<int>("font_size");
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

std::string ProgramStartupServices::refreshQuotation()
{
    return ApplicationOptions::instance()->get<std::string>("refresh_quotation");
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

} // namespace Dazorez
