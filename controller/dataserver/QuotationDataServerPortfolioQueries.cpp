#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/PortfolioMatching.h"
#include "controller/SQLiteDbController.h"

#include <boost/lexical_cast.hpp>

namespace Dazorez {

using PortfolioDetail::firstValue;

namespace {

const char* const OperationOrder = " ORDER BY date ASC, id ASC;";

} // namespace

DataTablePtr QuotationDataServer::getPortfolioOperation(const std::string& operationId)
{
    return _Connection->query(__LINE__, "SELECT * FROM portfolios_operations WHERE id = ?;", {operationId});
}

std::string QuotationDataServer::getFirstPortfolioOperationDate(const std::string& portfolio)
{
    const std::string pid = getPortfolioId(portfolio);
    return firstValue(_Connection->query(__LINE__,
                                         "SELECT date FROM portfolios_operations WHERE idPortfolio = ? "
                                         "ORDER BY date ASC, id ASC LIMIT 1;",
                                         {pid}),
                      "date");
}

int QuotationDataServer::getPortfolioOperationCount(const std::string& portfolio)
{
    const std::string pid = getPortfolioId(portfolio);
    const DataTablePtr rows =
        _Connection->query(__LINE__, "SELECT COUNT(*) AS count FROM portfolios_operations WHERE idPortfolio = ?;", {pid});
    return boost::lexical_cast<int>(firstValue(rows, "count"));
}

DataTablePtr QuotationDataServer::operationsOf(const PortfolioIds& ids, const std::string& endDate)
{
    if (ids.pid.empty() || ids.iid.empty())
        return std::make_shared<DataTable>();
    std::string sql = "SELECT * FROM portfolios_operations WHERE idShare = ? AND idPortfolio = ? AND source = ?";
    SqlParams params{ids.iid, ids.pid, ids.source};
    if (!endDate.empty()) {
        sql += " AND date <= ?";
        params.push_back(endDate);
    }
    return _Connection->query(__LINE__, sql + OperationOrder, params);
}

DataTablePtr QuotationDataServer::getShareOperations(const std::string& name, const std::string& ticker,
                                                     const std::string& portfolio, const std::string& source)
{
    return getShareOperationsBetween(portfolio, name, ticker, source, std::string(), std::string());
}

DataTablePtr QuotationDataServer::getShareOperationsSince(const std::string& name, const std::string& ticker,
                                                          const std::string& portfolio, const std::string& date,
                                                          const std::string& source)
{
    return getShareOperationsBetween(portfolio, name, ticker, source, date, std::string());
}

DataTablePtr QuotationDataServer::getShareOperationsBetween(const std::string& portfolio, const std::string& name,
                                                            const std::string& ticker, const std::string& source,
                                                            const std::string& startDate, const std::string& endDate)
{
    const std::string iid = PortfolioDetail::instrumentId(*this, name, ticker, source);
    const std::string pid = getPortfolioId(portfolio);
    if (iid.empty() || pid.empty())
        return std::make_shared<DataTable>();
    std::string sql = "SELECT * FROM portfolios_operations WHERE idShare = ? AND idPortfolio = ?";
    SqlParams params{iid, pid};
    if (!startDate.empty()) {
        sql += " AND date >= ?";
        params.push_back(startDate);
    }
    if (!endDate.empty()) {
        sql += " AND date <= ?";
        params.push_back(endDate);
    }
    sql += " AND source = ?";
    params.push_back(source);
    return _Connection->query(__LINE__, sql + OperationOrder, params);
}

DataTablePtr QuotationDataServer::getPortfolioOperationsSince(const std::string& portfolio, const std::string& date)
{
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    return _Connection->query(
        __LINE__, std::string("SELECT * FROM portfolios_operations WHERE idPortfolio = ? AND date >= ?") + OperationOrder,
        {pid, date});
}

DataTablePtr QuotationDataServer::getPortfolioOperationsBetween(const std::string& portfolio,
                                                                const std::string& startDate,
                                                                const std::string& endDate)
{
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    return _Connection->query(__LINE__,
                              std::string("SELECT * FROM portfolios_operations WHERE idPortfolio = ? AND date >= ? "
                                          "AND date <= ?")
                                  + OperationOrder,
                              {pid, startDate, endDate});
}

bool QuotationDataServer::isInPortfolio(const std::string& portfolio, const std::string& name,
                                        const std::string& ticker, const std::string& source)
{
    const std::string iid = PortfolioDetail::instrumentId(*this, name, ticker, source);
    if (iid.empty())
        return false;
    const std::string pid = getPortfolioId(portfolio);
    return _Connection
               ->query(__LINE__,
                       "SELECT id FROM shares_in_portfolios WHERE idPortfolio = ? AND idShare = ? AND source = ?;",
                       {pid, iid, source})
               ->size()
           > 0;
}

DataTablePtr QuotationDataServer::getPortfolioInstruments(const std::string& portfolio)
{
    return PortfolioDetail::instrumentsOf(*_Connection, "SELECT", "shares_in_portfolios", getPortfolioId(portfolio),
                                          PortfolioDetail::AllHeldKinds);
}

DataTablePtr QuotationDataServer::getTradedInstruments(const std::string& portfolio)
{
    // Futures are not among the traded instruments.
    return PortfolioDetail::instrumentsOf(*_Connection, "SELECT", "portfolios_operations", getPortfolioId(portfolio),
                                          PortfolioDetail::KindsWithoutFutures);
}

double QuotationDataServer::getSellOperationResult(const std::string& operationId)
{
    const DataTablePtr operation = getPortfolioOperation(operationId);
    if (operation->size() == 0)
        return 0.0;
    const DataRow& sell = *operation->row(0);
    if (PortfolioMatching::amountOf(sell) > 0)
        return 0.0;
    const DataTablePtr rows = _Connection->query(
        __LINE__,
        std::string("SELECT * FROM portfolios_operations WHERE idShare = ? AND idPortfolio = ? AND source = ?")
            + OperationOrder,
        {sell["idShare"], sell["idPortfolio"], sell["source"]});
    return PortfolioMatching::sellResult(*rows, operationId);
}

DataTablePtr QuotationDataServer::getBossaTransactionPortfolio(const std::string& orderId)
{
    return _Connection->query(
        __LINE__, "SELECT id, idPortfolioOp, order_id FROM bossa_transaction_portfolio WHERE order_id = ?;", {orderId});
}

void QuotationDataServer::addBossaTransactionPortfolio(const std::string& orderId, const std::string& operationId)
{
    _Connection->execute(__LINE__, "INSERT INTO bossa_transaction_portfolio( idPortfolioOp, order_id ) VALUES( ?, ? );",
                         {operationId, orderId});
}

} // namespace Dazorez
