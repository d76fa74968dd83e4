#include "app/StartupServices.h"

#include "controller/QuotationDataServer.h"
#include "model/PortfolioManager.h"
#include "model/UserAccountsManager.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ProxySettings.h"

namespace Dazorez {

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

} // namespace Dazorez
