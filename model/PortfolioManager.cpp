#include "model/PortfolioManager.h"

#include "controller/dataserver/QuotationDataServer.h"

#include <boost/lexical_cast.hpp>

namespace Dazorez {

PortfolioManager::PortfolioManager() = default;

PortfolioManager::~PortfolioManager()
{
    _ByDisplayName.clear();
    _ByName.clear();
}

bool PortfolioManager::loadPortfolios()
{
    return loadPortfolios(*QuotationDataServer::instance());
}

bool PortfolioManager::loadPortfolios(QuotationDataServer& server)
{
    const DataTablePtr rows = server.getPortfolios();
    std::map<std::string, PortfolioPtr> byName;
    std::map<std::string, PortfolioPtr> byDisplayName;
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        int owner = -1;
        try {
            owner = boost::lexical_cast<int>(row["owner"]);
        } catch (const boost::bad_lexical_cast&) {
            // Every row the program writes has -1; an unreadable owner is taken as that.
        }
        auto portfolio = std::make_shared<Portfolio>(row["name"], row["display_name"], owner);
        byName[portfolio->getName()] = portfolio;
        byDisplayName[portfolio->getDisplayName()] = portfolio;
    }
    _ByName.swap(byName);
    _ByDisplayName.swap(byDisplayName);
    return true;
}

PortfolioPtr PortfolioManager::getPortfolio(const std::string& name) const
{
    const auto found = _ByName.find(name);
    return found == _ByName.end() ? PortfolioPtr() : found->second;
}

PortfolioPtr PortfolioManager::getPortfolioByDisplayName(const std::string& displayName) const
{
    const auto found = _ByDisplayName.find(displayName);
    return found == _ByDisplayName.end() ? PortfolioPtr() : found->second;
}

} // namespace Dazorez
