#include "PortfolioFixture.h"

#include <boost/date_time/gregorian/gregorian.hpp>

namespace Dazorez {
namespace Testing {

void PortfolioTest::SetUp()
{
    QuotationDataServerTest::SetUp();
    _Server->query(__LINE__,
                   "INSERT INTO shares( name, ticker ) VALUES( 'KGHM', 'KGH' ), ( 'PKNORLEN', 'PKN' );"
                   "INSERT INTO newconnect_shares( name, ticker ) VALUES( 'ATOMAN', 'ATO' );"
                   "INSERT INTO etf( name ) VALUES( 'ETFW20L' );"
                   "INSERT INTO futures( name, type ) VALUES( 'FW20M24', 'FW20' );");
}

PortfolioOperationPtr PortfolioTest::operation(int type, int amount, float price, float commission,
                                               const std::string& date, const std::string& portfolio,
                                               const std::string& name, const std::string& ticker,
                                               const std::string& source, const std::string& notes)
{
    return std::make_shared<PortfolioOperation>(type, portfolio, name, ticker, price, amount, commission, notes,
                                                boost::gregorian::from_simple_string(date), source);
}

PortfolioOperationPtr PortfolioTest::split(int type, int ratio, const std::string& date, const std::string& portfolio,
                                           const std::string& name, const std::string& ticker)
{
    return std::make_shared<PortfolioOperation>(type, portfolio, name, ticker, ratio,
                                                boost::gregorian::from_simple_string(date), "shrs");
}

std::string PortfolioTest::buy(int amount, float price, float commission, const std::string& date,
                               const std::string& portfolio, const std::string& name, const std::string& ticker)
{
    return _Server->addPortfolioOperation(operation(0, amount, price, commission, date, portfolio, name, ticker), false);
}

std::string PortfolioTest::sell(int amount, float price, float commission, const std::string& date,
                                const std::string& portfolio, const std::string& name, const std::string& ticker)
{
    return _Server->addPortfolioOperation(operation(1, amount, price, commission, date, portfolio, name, ticker), false);
}

StoredHolding PortfolioTest::holding(const std::string& portfolio, const std::string& idShare,
                                     const std::string& source)
{
    StoredHolding result;
    const DataTablePtr rows = _Server->query(
        __LINE__, "SELECT h.* FROM shares_in_portfolios AS h JOIN portfolios AS p ON p.id = h.idPortfolio "
                  "WHERE p.name = '" + portfolio + "' AND idShare = " + idShare + " AND source = '" + source + "';");
    EXPECT_LE(rows->size(), 1) << "one holding row per instrument";
    if (rows->size() == 0)
        return result;
    const DataRow& row = *rows->row(0);
    result.exists = true;
    result.amount = std::stoi(row["amount"]);
    result.averageText = row["average_price"];
    result.averagePrice = std::stod(row["average_price"]);
    result.commission = std::stod(row["commission"]);
    result.firstOperation = row["first_operation"];
    return result;
}

std::vector<std::string> PortfolioTest::operations(const std::string& portfolio, const std::string& name,
                                                   const std::string& ticker)
{
    std::vector<std::string> result;
    const DataTablePtr rows = _Server->getShareOperations(name, ticker, portfolio, "shrs");
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        result.push_back(row["amount"] + "|" + row["price"] + "|" + row["commission"] + "|" + row["date"]);
    }
    return result;
}

std::string PortfolioTest::scalar(const std::string& statement)
{
    const DataTablePtr rows = _Server->query(__LINE__, statement);
    return rows->size() ? (*rows->row(0))[0] : std::string();
}

std::string dayText(int day)
{
    return boost::gregorian::to_iso_extended_string(boost::gregorian::date(2020, 1, 1) + boost::gregorian::days(day));
}

} // namespace Testing
} // namespace Dazorez
