#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/PortfolioResults.h"
#include "controller/SQLiteDbController.h"
#include "platform/SystemMessageBox.h"
#include "utilities/LogManager.h"

namespace Dazorez {

using PortfolioDetail::money2;

namespace {

// The whole history: nothing in the database is older.
const char* const HistoryStart = "1979-01-01";

} // namespace

// ---- Cash operations ----

bool QuotationDataServer::addCashOperation(const std::string& portfolio, double value, double tax,
                                           const std::string& type, const std::string& date,
                                           const std::string& description, bool publish)
{
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty()) {
        LogManager::instance()->log("Portfolio: no cash operation stored, portfolio " + portfolio + " not found.");
        return false;
    }
    const std::string fault =
        PortfolioDetail::cashFault(static_cast<float>(value), static_cast<float>(tax), type, date);
    if (!fault.empty()) {
        SystemMessageBox::instance()->critical(PortfolioDetail::logRefusal(
            "Nie można zapisać operacji finansowej w portfelu \"" + getPortfolioDisplayName(portfolio) + "\": " + fault
            + ". Operacja nie została zapisana."));
        return false;
    }
    _Connection->execute(__LINE__,
                         "INSERT INTO cash_operations( idPortfolio, value, tax, type, date, description ) "
                         "VALUES( ?, ?, ?, ?, ?, ? );",
                         {pid, money2(value), money2(tax), type, date, description});
    if (publish)
        publishCashOperationListChanged(portfolio);
    return true;
}

void QuotationDataServer::removeCashOperation(const std::string& operationId, const std::string& portfolio)
{
    const std::string pid = getPortfolioId(portfolio);
    if (!pid.empty())
        _Connection->query(__LINE__, "DELETE FROM cash_operations WHERE id = ? AND idPortfolio = ?;",
                           {operationId, pid});
    publishCashOperationListChanged(portfolio);
}

void QuotationDataServer::removePortfolioCashOperations(const std::string& portfolio)
{
    const std::string pid = getPortfolioId(portfolio);
    if (!pid.empty())
        _Connection->query(__LINE__, "DELETE FROM cash_operations WHERE idPortfolio = ?;", {pid});
    publishCashOperationListChanged(portfolio);
}

DataTablePtr QuotationDataServer::getCashOperations(const std::string& portfolio)
{
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    return _Connection->query(__LINE__,
                              "SELECT id, date, type, value, tax, description FROM cash_operations "
                              "WHERE idPortfolio = ? ORDER BY date ASC, id ASC;",
                              {pid});
}

DataTablePtr QuotationDataServer::getCashOperationsSince(const std::string& portfolio, const std::string& date)
{
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    return _Connection->query(
        __LINE__, "SELECT * FROM cash_operations WHERE idPortfolio = ? AND date >= ? ORDER BY date ASC, id ASC;",
        {pid, date});
}

DataTablePtr QuotationDataServer::getCashOperationsBetween(const std::string& portfolio, const std::string& from,
                                                           const std::string& to)
{
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    return _Connection->query(__LINE__,
                              "SELECT * FROM cash_operations WHERE idPortfolio = ? AND date >= ? AND date <= ? "
                              "ORDER BY date ASC, id ASC;",
                              {pid, from, to});
}

// ---- Cash balance ----

float QuotationDataServer::computeCashBalance(const std::string& portfolio, bool grossDividends)
{
    return PortfolioResults::cashBalance(*getPortfolioOperationsSince(portfolio, HistoryStart),
                                         *getCashOperationsSince(portfolio, HistoryStart), grossDividends);
}

float QuotationDataServer::computeNetDeposits(const std::string& portfolio)
{
    return PortfolioResults::netDeposits(*getCashOperationsSince(portfolio, HistoryStart));
}

float QuotationDataServer::computeTradesCash(const std::string& portfolio)
{
    return PortfolioResults::minimumDeposit(*getPortfolioOperationsSince(portfolio, HistoryStart));
}

} // namespace Dazorez
