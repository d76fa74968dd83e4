#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/SQLiteDbController.h"
#include "model/PolishRowOrder.h"

namespace Dazorez {

using PortfolioDetail::firstValue;

// ---- Look-ups ----

DataTablePtr QuotationDataServer::getPortfolios()
{
    // Listed for the user by their display names, in Polish order.
    return inPolishOrder(query(__LINE__, "SELECT * FROM portfolios ORDER BY display_name ASC;"), "display_name");
}

std::string QuotationDataServer::getPortfolioId(const std::string& portfolio)
{
    return firstValue(_Connection->query(__LINE__, "SELECT id FROM portfolios WHERE name = ?;", {portfolio}), "id");
}

DataTablePtr QuotationDataServer::getPortfolioById(const std::string& id)
{
    return _Connection->query(__LINE__, "SELECT * FROM portfolios WHERE id = ?;", {id});
}

std::string QuotationDataServer::getPortfolioDisplayName(const std::string& portfolio)
{
    return firstValue(_Connection->query(__LINE__, "SELECT display_name FROM portfolios WHERE name = ?;", {portfolio}),
                      "display_name");
}

std::string QuotationDataServer::getPortfolioName(const std::string& displayName)
{
    return firstValue(_Connection->query(__LINE__, "SELECT name FROM portfolios WHERE display_name = ?;", {displayName}),
                      "name");
}

bool QuotationDataServer::portfolioDisplayNameExists(const std::string& displayName)
{
    return _Connection->query(__LINE__, "SELECT id FROM portfolios WHERE display_name = ?;", {displayName})->size() > 0;
}

bool QuotationDataServer::getPortfolioUseCash(const std::string& portfolio)
{
    const DataTablePtr rows = _Connection->query(__LINE__, "SELECT use_cash FROM portfolios WHERE name = ?;", {portfolio});
    return firstValue(rows, "use_cash") == "TRUE";
}

// ---- The portfolio list ----

void QuotationDataServer::setPortfolioUseCash(const std::string& portfolio, bool useCash)
{
    _Connection->query(__LINE__, "UPDATE portfolios SET use_cash = ? WHERE name = ?;",
                       {useCash ? "TRUE" : "FALSE", portfolio});
}

std::string QuotationDataServer::addPortfolio(const std::string& displayName, const std::string& portfolio)
{
    std::string name = portfolio;
    {
        WriteUnit write(*this);
        if (!name.empty()) {
            if (_Connection->query(__LINE__, "SELECT id FROM portfolios WHERE name = ?;", {name})->size() > 0)
                return std::string();
        } else {
            const std::string next =
                firstValue(query(__LINE__, "SELECT (id+1) AS id FROM portfolios ORDER BY id DESC LIMIT 1;"), "id");
            if (next.empty())
                return std::string();
            name = "user" + next;
        }
        _Connection->execute(__LINE__, "INSERT INTO portfolios( name, display_name, owner ) VALUES( ?, ?, -1 );",
                             {name, displayName});
        write.afterCommit([this] { publishPortfoliosListChanged(); });
        write.commit();
    }
    return name;
}

void QuotationDataServer::renamePortfolio(const std::string& oldDisplayName, const std::string& newDisplayName)
{
    _Connection->query(__LINE__, "UPDATE portfolios SET display_name = ? WHERE display_name = ?;",
                       {newDisplayName, oldDisplayName});
    publishPortfoliosListChanged();
}

void QuotationDataServer::removePortfolio(const std::string& portfolio)
{
    WriteUnit write(*this);
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return; // nothing to remove; the empty id would only make the statements fail
    // Its instructions, alerts and cash operations go with it. The operations stay behind,
    // unreachable; ids are never reused (AUTOINCREMENT), so no later portfolio inherits them.
    removePortfolioDependents(write, portfolio, pid);
    _Connection->query(__LINE__, "DELETE FROM shares_in_portfolios WHERE idPortfolio = ?;", {pid});
    _Connection->query(__LINE__, "DELETE FROM portfolios WHERE id = ?;", {pid});
    write.afterCommit([this] { publishPortfoliosListChanged(); });
    write.commit();
}

} // namespace Dazorez
