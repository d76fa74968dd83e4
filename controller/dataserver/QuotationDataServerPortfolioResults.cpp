#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/PortfolioMatching.h"
#include "controller/PortfolioResults.h"
#include "controller/SQLiteDbController.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Clock.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/lexical_cast.hpp>

#include <cmath>

namespace Dazorez {

// ---- Realised results ----

DataTablePtr QuotationDataServer::getDistinctTradedInstruments(const std::string& portfolio)
{
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    // Futures never enter the results.
    return PortfolioDetail::instrumentsOf(*_Connection, "SELECT DISTINCT", "portfolios_operations", pid,
                                          PortfolioDetail::KindsWithoutFutures);
}

namespace {

// Every instrument's sells matched against its whole history, so that a sell in the period is
// valued at the parcels it really sold, wherever they were bought.
double realisedOverInstruments(QuotationDataServer& server, const std::string& portfolio, const DataTable& instruments,
                               const std::function<bool(const boost::gregorian::date&)>& counts)
{
    double result = 0.0;
    for (int i = 0; i < instruments.size(); ++i) {
        const DataRow& instrument = *instruments.row(i);
        result = PortfolioResults::realisedResult(
            *server.getShareOperations(instrument["name"], instrument["ticker"], portfolio, instrument["source"]),
            counts, result);
    }
    return result;
}

} // namespace

double QuotationDataServer::computeResultSince(const std::string& portfolio, const std::string& since)
{
    const DataTablePtr instruments = getDistinctTradedInstruments(portfolio);
    const boost::gregorian::date start = boost::gregorian::from_simple_string(since);
    const double realised = realisedOverInstruments(*this, portfolio, *instruments,
                                                   [start](const boost::gregorian::date& day) { return day >= start; });
    return PortfolioResults::dividends(*getCashOperationsSince(portfolio, since), realised);
}

double QuotationDataServer::computeResultBetween(const std::string& portfolio, const std::string& from,
                                                const std::string& to)
{
    const DataTablePtr instruments = getDistinctTradedInstruments(portfolio);
    const boost::gregorian::date first = boost::gregorian::from_simple_string(from);
    const boost::gregorian::date last = boost::gregorian::from_simple_string(to);
    const double realised =
        realisedOverInstruments(*this, portfolio, *instruments, [first, last](const boost::gregorian::date& day) {
            return day >= first && day <= last;
        });
    return PortfolioResults::dividends(*getCashOperationsBetween(portfolio, from, to), realised);
}

// ---- Portfolio and position summary ----

namespace {

PortfolioResults::SummaryRates summaryRates()
{
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    const auto option = [&options](const std::string& key) {
        return boost::lexical_cast<float>(options->get<std::string>(key));
    };
    return {option(Option::Commission) / 100.0f, option(Option::MinCommission), option(Option::Tax) / 100.0f};
}

} // namespace

// The holdings of one kind, each with its intraday quotation when there is one. Every kind is
// joined on the holding's own instrument id, so a holding without a quotation keeps its row.
DataTablePtr QuotationDataServer::summaryRows(const std::string& pid, const std::string& source,
                                              const std::string& instrumentId)
{
    const InstrumentKind& kind = *InstrumentKind::fromSource(source);
    std::string sql =
        std::string("SELECT s.name AS name, ") + (kind.hasTicker() ? "s.ticker" : "''")
        + " AS ticker, i.percentage_change AS day_change, i.current_price AS current_price, "
          "sp.average_price AS average_price, 'tmpcolumn' AS percentage_profit, 'tmpcolumn' AS net_profit, "
          "'tmpcolumn' AS tax, 'tmpcolumn' AS gross_profit, 'tmpcolumn' AS curr_worth, 'tmpcolumn' AS worth, "
          "sp.amount AS amount, sp.commission AS commission, 'tmpcolumn' AS sell_commission, "
          "(julianday(?) - julianday(sp.first_operation)) AS invest_time, "
          "(i.date || ' ' || substr(i.time, 1, 5)) AS update_date, s.is_archived AS is_archived, "
          "sp.idShare AS idShare FROM shares_in_portfolios AS sp JOIN "
        + kind.table() + " AS s ON s.id = sp.idShare LEFT JOIN " + kind.intradayTable() + " AS i ON i."
        + kind.idColumn() + " = sp.idShare WHERE sp.source = ? AND sp.idPortfolio = ?";
    // The database's 'now' would bypass the program's clock.
    SqlParams params{boost::posix_time::to_iso_extended_string(Clock::universalTime()), source, pid};
    if (!instrumentId.empty()) {
        sql += " AND sp.idShare = ?";
        params.push_back(instrumentId);
    }
    const DataTablePtr rows = _Connection->query(__LINE__, sql + " ORDER BY s.name ASC;", params);

    if (rows->size() == 0)
        return rows;
    const PortfolioResults::SummaryRates rates = summaryRates();
    for (int i = 0; i < rows->size(); ++i) {
        DataRow& row = *rows->row(i);
        const PortfolioIds ids{std::string(), pid, row["idShare"], source};
        PortfolioResults::completeSummaryRow(row, PortfolioMatching::valuingMatch(*operationsOf(ids)), rates);
        row.removeColumn("is_archived");
        row.removeColumn("idShare");
        row["source"] = source;
    }
    return rows;
}

DataTablePtr QuotationDataServer::getPortfolioSummary(const std::string& portfolio)
{
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    std::vector<DataTablePtr> lists;
    for (const InstrumentKind& kind : InstrumentKind::all()) {
        if (kind.inPortfolios())
            lists.push_back(summaryRows(pid, kind.source(), std::string()));
    }
    return PortfolioDetail::mergeByName(lists);
}

double QuotationDataServer::getPortfolioDayChange(const std::string& portfolio)
{
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return 0.0;
    double change = 0.0;
    for (const InstrumentKind& kind : InstrumentKind::all()) {
        if (!kind.inPortfolios())
            continue;
        const DataTablePtr holdings = _Connection->query(
            __LINE__,
            "SELECT sp.idShare AS idShare, i.current_price AS current_price, i.net_change AS net_change, "
            "i.percentage_change AS percentage_change, i.date AS date FROM shares_in_portfolios AS sp JOIN " + kind.table() + " AS s ON s.id = sp.idShare "
            "JOIN " + kind.intradayTable() + " AS i ON i." + kind.idColumn() + " = sp.idShare WHERE sp.source = ? "
            "AND sp.idPortfolio = ? AND s.is_archived != 'TRUE' AND i.current_price IS NOT NULL "
            "AND i.net_change IS NOT NULL;",
            {kind.source(), pid});
        for (int i = 0; i < holdings->size(); ++i) {
            const DataRow& row = *holdings->row(i);
            const PortfolioIds ids{std::string(), pid, row["idShare"], kind.source()};
            // A net change may be stored without its sign, which the percentage change carries.
            const double netChange = std::fabs(boost::lexical_cast<double>(row["net_change"]));
            const std::string& percentage = row["percentage_change"];
            const bool fell = !percentage.empty() && percentage != "NULL" && boost::lexical_cast<double>(percentage) < 0.0;
            change += PortfolioResults::dayChange(*operationsOf(ids), row["date"],
                                                  boost::lexical_cast<double>(row["current_price"]),
                                                  fell ? -netChange : netChange);
        }
    }
    return change;
}

DataTablePtr QuotationDataServer::getPositionSummary(const std::string& name, const std::string& portfolio,
                                                     const std::string& source)
{
    // A futures position is summed up with the whole portfolio only.
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    const std::string id = kind && kind->inPortfolios() && kind->id() != InstrumentKind::Futures
                               ? getKindInstrumentId(*kind, name, std::string(), true)
                               : std::string();
    const std::string pid = getPortfolioId(portfolio);
    if (id.empty() || pid.empty())
        return std::make_shared<DataTable>(); // futures and unknown names or portfolios
    return summaryRows(pid, source, id);
}

} // namespace Dazorez
