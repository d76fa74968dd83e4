#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/SQLiteDbController.h"
#include "model/DataTableCompact.h"

#include <cstring>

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

DataTablePtr QuotationDataServer::getPortfolioTransactionsCompact(const std::string& portfolio,
                                                                  std::vector<int>* order)
{
    order->clear();
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    // Each kind's rows in the order of getPortfolioTransactions' own statements, the kind's
    // position last so that the columns are the same.
    std::string statement = "SELECT name, ticker, price, amount, worth, commission, date, notes, source, id, k FROM (";
    SqlParams params;
    for (int i = 0; i < KindsWithoutFutures; ++i) {
        const HeldKind& kind = HeldKinds[i];
        statement += std::string(i > 0 ? " UNION ALL " : "") + "SELECT name, " + kind.ticker
                     + ", price, amount, (price*amount) AS worth, commission, date, notes, source, po.id AS id, "
                     + std::to_string(i) + " AS k FROM portfolios_operations AS po LEFT JOIN " + kind.instruments
                     + " AS s ON po.idShare = s.id WHERE po.idPortfolio = ? AND source = ?";
        params.push_back(pid);
        params.push_back(kind.source);
    }
    statement += ") ORDER BY k ASC, date ASC, id ASC;";
    const DataTablePtr read = _Connection->queryCompact(__LINE__, statement, params);
    const auto* rows = dynamic_cast<const DataTableCompact*>(read.get());
    if (!rows || rows->size() == 0)
        return std::make_shared<DataTable>();

    // The kinds merged by date and then name as mergeByDateAndName does: on a tie the earlier kind
    // goes first.
    const int nameColumn = rows->columnIndex("name");
    const int dateColumn = rows->columnIndex("date");
    const int kindColumn = rows->columnIndex("k");
    std::vector<int> cursor(KindsWithoutFutures, -1);
    std::vector<int> end(KindsWithoutFutures, -1);
    for (int r = 0; r < rows->size(); ++r) {
        const int k = std::atoi(rows->text(r, kindColumn));
        if (cursor[k] < 0)
            cursor[k] = r;
        end[k] = r + 1;
    }
    const auto before = [&](int a, int b) {
        const int date = std::strcmp(rows->text(a, dateColumn), rows->text(b, dateColumn));
        return date < 0 || (date == 0 && std::strcmp(rows->text(a, nameColumn), rows->text(b, nameColumn)) < 0);
    };
    order->reserve(static_cast<std::size_t>(rows->size()));
    for (;;) {
        int chosen = -1;
        for (int k = 0; k < KindsWithoutFutures; ++k) {
            if (cursor[k] < 0 || cursor[k] >= end[k])
                continue;
            if (chosen < 0 || before(cursor[k], cursor[chosen]))
                chosen = k;
        }
        if (chosen < 0)
            break;
        order->push_back(cursor[chosen]++);
    }
    return read;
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
