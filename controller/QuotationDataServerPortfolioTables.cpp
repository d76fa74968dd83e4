#include "controller/QuotationDataServerPortfolios_p.h"

#include "controller/SQLiteDbController.h"

namespace Dazorez {

namespace {

struct TableKind
{
    const char* instruments;
    const char* ticker;
    const char* source;
};

// Futures take no part in these tables.
const TableKind Kinds[] = {
    {"shares", "ticker", "shrs"},
    {"newconnect_shares", "ticker", "ncon"},
    {"etf", "'' AS ticker", "etf"},
};

// Rows of lists each already in date order (then name), merged into one table in date order;
// within a date the smaller name first, equal ones in the order of the lists. Dates and names
// compare byte by byte, as the database sorted them.
DataTablePtr mergeByDateAndName(const std::vector<DataTablePtr>& lists)
{
    DataTablePtr result = std::make_shared<DataTable>();
    std::vector<int> cursor(lists.size(), 0);
    for (;;) {
        int chosen = -1;
        for (size_t i = 0; i < lists.size(); ++i) {
            if (cursor[i] >= lists[i]->size())
                continue;
            if (chosen < 0) {
                chosen = static_cast<int>(i);
                continue;
            }
            const DataRow& candidate = *lists[i]->row(cursor[i]);
            const DataRow& best = *lists[chosen]->row(cursor[chosen]);
            if (candidate["date"] < best["date"]
                || (candidate["date"] == best["date"] && candidate["name"] < best["name"]))
                chosen = static_cast<int>(i);
        }
        if (chosen < 0)
            return result;
        *result->addRow() = *lists[chosen]->row(cursor[chosen]++);
    }
}

} // namespace

DataTablePtr QuotationDataServer::getPortfolioTransactions(const std::string& portfolio, bool nameOrder)
{
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    const std::string order = nameOrder ? " ORDER BY date ASC, name ASC, po.id ASC;" : " ORDER BY date ASC, po.id ASC;";
    std::vector<DataTablePtr> lists;
    for (const TableKind& kind : Kinds) {
        lists.push_back(_Connection->query(__LINE__,
                                           std::string("SELECT name, ") + kind.ticker
                                               + ", price, amount, (price*amount) AS worth, commission, date, notes, "
                                                 "source, po.id as id FROM portfolios_operations as po LEFT JOIN "
                                               + kind.instruments
                                               + " as s ON po.idShare = s.id WHERE po.idPortfolio = ? AND source = ?"
                                               + order,
                                           {pid, kind.source}));
    }
    return mergeByDateAndName(lists);
}

namespace {

DataTablePtr orderTable(SQLiteDbController& connection, const char* table, const std::string& pid)
{
    std::vector<DataTablePtr> lists;
    for (const TableKind& kind : Kinds) {
        lists.push_back(connection.query(__LINE__,
                                         std::string("SELECT name, ") + kind.ticker
                                             + ", activation_limit, amount, commission, date, notes, source FROM "
                                             + table + " as sl LEFT JOIN " + kind.instruments
                                             + " as s ON sl.idShare = s.id WHERE idPortfolio = ? AND source = ? "
                                               "ORDER BY date ASC, name ASC;",
                                         {pid, kind.source}));
    }
    return mergeByDateAndName(lists);
}

} // namespace

DataTablePtr QuotationDataServer::getStopLossTable(const std::string& portfolio)
{
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    return orderTable(*_Connection, "stop_loss_list", pid);
}

DataTablePtr QuotationDataServer::getTakeProfitTable(const std::string& portfolio)
{
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    return orderTable(*_Connection, "take_profit_list", pid);
}

} // namespace Dazorez
