#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/PortfolioMatching.h"
#include "controller/SQLiteDbController.h"
#include "model/PortfolioOperation.h"
#include "utilities/ApplicationOptions.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <limits>

namespace Dazorez {

using namespace PortfolioMatching;

DataTablePtr QuotationDataServer::getOpenOperations(std::string name, std::string ticker, std::string portfolio,
                                                    std::string source, std::string endDate, bool includeBuys,
                                                    bool includeSells)
{
    const DataTablePtr rows = getShareOperationsBetween(portfolio, name, ticker, source, std::string(), endDate);
    return openOperations(*rows, includeBuys, includeSells);
}

DataTablePtr QuotationDataServer::getOpenBuyOperations(std::string name, std::string ticker, std::string portfolio,
                                                       std::string source, std::string endDate)
{
    const DataTablePtr rows = getShareOperationsBetween(portfolio, name, ticker, source, std::string(), endDate);
    return openBuyOperations(*rows);
}

DataTablePtr QuotationDataServer::getClosedOperations(const std::string& name, const std::string& ticker,
                                                      const std::string& portfolio, const std::string& source)
{
    return closedOperations(*getShareOperations(name, ticker, portfolio, source));
}

std::pair<double, double> QuotationDataServer::computeSaleProfit(const std::string& portfolio, const std::string& name,
                                                                 const std::string& ticker, const std::string& source,
                                                                 int amount, float price, bool includeSellCommission)
{
    const std::deque<PurchaseParcel> parcels = valuingMatch(*getShareOperations(name, ticker, portfolio, source));
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    const auto option = [&options](const std::string& key) {
        return boost::lexical_cast<double>(options->get<std::string>(key));
    };
    // The sale would be stored to the grosz; the preview values that price, not the float's
    // binary neighbour of it.
    const double storedPrice = boost::lexical_cast<double>(PortfolioDetail::money2(price));
    return saleProfit(parcels, amount, storedPrice, includeSellCommission, option(Option::Commission) / 100.0,
                      option(Option::MinCommission));
}

DataTablePtr PortfolioDetail::holdingTable(const DataTable& rows)
{
    DataTablePtr result = std::make_shared<DataTable>();
    if (rows.size() == 0)
        return result; // no operation, no holding
    const Holding holding = recomputeHolding(rows);
    const DataRow& first = *rows.row(0);
    DataRow& row = *result->addRow();
    row["idPortfolio"] = first["idPortfolio"];
    row["idShare"] = first["idShare"];
    row["amount"] = std::to_string(holding.amount);
    row["average_price"] = PortfolioDetail::money8(holding.averagePrice);
    row["commission"] = PortfolioDetail::money8(holding.commission);
    const int dateRow = holding.firstRow < rows.size() ? holding.firstRow : rows.size() - 1;
    row["first_operation"] = (*rows.row(dateRow))["date"];
    return result;
}

DataTablePtr QuotationDataServer::computeAveragePrice(const std::string& name, const std::string& ticker,
                                                      const std::string& portfolio, const std::string& source)
{
    const PortfolioIds ids = portfolioIds(portfolio, name, ticker, source);
    return PortfolioDetail::holdingTable(*holdingRows(ids, getShareOperations(name, ticker, portfolio, source)));
}

std::string QuotationDataServer::getAmountAtDate(const std::string& name, const std::string& ticker,
                                                 const std::string& portfolio, const std::string& source,
                                                 const std::string& date)
{
    const std::string iid = PortfolioDetail::instrumentId(*this, name, ticker, source);
    const std::string pid = getPortfolioId(portfolio);
    if (iid.empty() || pid.empty())
        return "0";
    // Summed by the database from its (portfolio, instrument, date, source, amount) index alone:
    // an import checks every sale of a long history against the holding, and reading that
    // history back row by row for each sale would cost the square of its length.
    const std::string day = boost::gregorian::to_iso_extended_string(boost::gregorian::from_simple_string(date));
    const DataTablePtr rows = _Connection->query(
        __LINE__,
        "SELECT CAST(COALESCE(SUM(amount), 0) AS INTEGER) AS units FROM portfolios_operations WHERE idPortfolio = ? AND idShare = ? "
        "AND date >= '1989-01-01' AND date <= ? AND source = ?;",
        {pid, iid, day, source});
    if (rows->size() == 0)
        return "0";
    return std::to_string(boost::lexical_cast<long long>((*rows->row(0))["units"]));
}

int QuotationDataServer::getAmountAfterOperation(std::shared_ptr<PortfolioOperation> op)
{
    const std::string date = PortfolioDetail::dateText(op->date);
    switch (op->type) {
    case PortfolioOperation::Split:
    case PortfolioOperation::Resplit: {
        const DataTablePtr rows = getShareOperationsBetween(op->portfolio, op->name, op->ticker, op->source,
                                                            std::string(), date);
        long long units = 0;
        for (const CountedParcel& parcel : heldParcels(*rows))
            units += unitsAfterSplit(parcel.remaining, op->type, op->ratio);
        // Storing refuses a split beyond the largest holding; the dialog's preview shows that limit.
        return static_cast<int>(std::min<long long>(units, std::numeric_limits<int>::max()));
    }
    case PortfolioOperation::Buy:
    case PortfolioOperation::Sell: {
        const int held = std::stoi(getAmountAtDate(op->name, op->ticker, op->portfolio, op->source, date));
        return op->type == PortfolioOperation::Buy ? held + op->amount : held - op->amount;
    }
    default:
        return -1;
    }
}

} // namespace Dazorez
