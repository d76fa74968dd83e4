#include "controller/QuotationDataServerPortfolios_p.h"

#include "controller/SQLiteDbController.h"

namespace Dazorez {

using namespace PortfolioDetail;

DataTablePtr QuotationDataServer::getPortfolioTransactions(const std::string& portfolio, bool nameOrder)
{
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    const std::string order = nameOrder ? " ORDER BY date ASC, name ASC, po.id ASC;" : " ORDER BY date ASC, po.id ASC;";
    // Futures take no part in these tables.
    return mergeByDateAndName(perKindLists(*_Connection, KindsWithoutFutures, pid, [&](const HeldKind& kind) {
        return std::string("SELECT name, ") + kind.ticker
               + ", price, amount, (price*amount) AS worth, commission, date, notes, source, po.id as id "
                 "FROM portfolios_operations as po LEFT JOIN "
               + kind.instruments + " as s ON po.idShare = s.id WHERE po.idPortfolio = ? AND source = ?" + order;
    }));
}

namespace {

DataTablePtr orderTable(QuotationDataServer& server, SQLiteDbController& connection, const char* table,
                        const std::string& portfolio)
{
    const std::string pid = server.getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    return mergeByDateAndName(perKindLists(connection, KindsWithoutFutures, pid, [&](const HeldKind& kind) {
        return std::string("SELECT name, ") + kind.ticker
               + ", activation_limit, amount, commission, date, notes, source FROM " + table + " as sl LEFT JOIN "
               + kind.instruments
               + " as s ON sl.idShare = s.id WHERE idPortfolio = ? AND source = ? ORDER BY date ASC, name ASC;";
    }));
}

} // namespace

DataTablePtr QuotationDataServer::getStopLossTable(const std::string& portfolio)
{
    return orderTable(*this, *_Connection, "stop_loss_list", portfolio);
}

DataTablePtr QuotationDataServer::getTakeProfitTable(const std::string& portfolio)
{
    return orderTable(*this, *_Connection, "take_profit_list", portfolio);
}

} // namespace Dazorez
