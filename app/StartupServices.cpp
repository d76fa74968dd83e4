#include "app/StartupServices.h"

#include "controller/QuotationDataServer.h"
#include "model/PortfolioManager.h"
#include "model/UserAccountsManager.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ProxySettings.h"

namespace Dazorez {

namespace {

// Databases written by earlier versions of the program are brought to the current form here, by
// the data server's upgrade of older tables and columns, once that upgrade exists. Until then
// createSchema() alone gives a new database, or one of the current form, every table it needs.
void upgradeDatabaseFromEarlierVersions(QuotationDataServer&) {}

} // namespace

void ProgramStartupServices::configureDatabase()
{
    QuotationDataServer::instance()->setPragmas();
    ApplicationOptions::instance()->threadStartHook();
}

void ProgramStartupServices::upgradeDatabaseSchema()
{
    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    server->createSchema();
    upgradeDatabaseFromEarlierVersions(*server);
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
