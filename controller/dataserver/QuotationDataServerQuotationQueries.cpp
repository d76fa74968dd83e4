#include "controller/dataserver/QuotationDataServer.h"

#include "controller/InstrumentKind.h"
#include "controller/SQLiteDbController.h"
#include "model/PolishRowOrder.h"

#include <boost/lexical_cast.hpp>

// The intraday quotation tables that the views show, single quotations and the market summary
// of the welcome tab. Names, tickers and types are bound, never pasted into the statements; the
// archive filters compare with the text 'FALSE'. The tables ordered by name come in the Polish order
// of their names (of the countries for the NBP rates), in which the quotation tables first show
// them; those of futures and world indices keep the order in which they were stored.

namespace Dazorez {

namespace {

const char* const kQuotationLayout =
    "name, ticker, current_price, net_change, percentage_change, volume, turnover, open, high, low, date, time";
const char* const kQuotationLayoutWithoutTicker =
    "name, '' AS ticker, current_price, net_change, percentage_change, '' AS volume, '' AS turnover, open, high, low, "
    "date, time";
const char* const kIndexLayout = "name, current_price, net_change, percentage_change, open, high, low, date, time";
const char* const kFuturesLayout =
    "name, maturity_date, current_price, net_change, percentage_change, open, high, low, date, time";
const char* const kCurrencyLayout = "name, bid_price, bid_percentage_change, ask_price, ask_percentage_change, date, time";

std::string join(const char* columns, const char* intradayTable, const char* instrumentTable, const char* alias,
                 const char* idColumn)
{
    return std::string("SELECT ") + columns + " FROM " + intradayTable + " AS iq LEFT JOIN " + instrumentTable + " AS "
        + alias + " ON iq." + idColumn + " = " + alias + ".id";
}

const char* const kNewestShareSession = "date = (SELECT MAX(date) FROM shares_intraday_quotations)";

} // namespace

// ----- whole tables -----

DataTablePtr QuotationDataServer::getShareQuotations(bool includeArchived)
{
    return inPolishOrder(
        _Connection->query(__LINE__,
                           join(kQuotationLayout, "shares_intraday_quotations", "shares", "s", "idShare")
                               + (includeArchived ? "" : " WHERE s.is_archived = 'FALSE'") + " ORDER BY name ASC;"));
}

DataTablePtr QuotationDataServer::getNcShareQuotations(bool includeArchived)
{
    return inPolishOrder(_Connection->query(
        __LINE__,
        join(kQuotationLayout, "newconnect_intraday_quotations", "newconnect_shares", "s", "idNCShare")
            + (includeArchived ? "" : " WHERE s.is_archived = 'FALSE'") + " ORDER BY name ASC;"));
}

DataTablePtr QuotationDataServer::getIndicesQuotations(bool includeArchived)
{
    return inPolishOrder(_Connection->query(__LINE__,
                                            join(kIndexLayout, "indices_intraday_quotations", "indices", "s", "idIndex")
                                                + (includeArchived ? "" : " WHERE s.is_archived = 'FALSE'")
                                                + " ORDER BY name ASC;"));
}

DataTablePtr QuotationDataServer::getEtfQuotations(bool includeArchived)
{
    return inPolishOrder(_Connection->query(__LINE__,
                                            join(kIndexLayout, "etf_intraday_quotations", "etf", "s", "idEtf")
                                                + (includeArchived ? "" : " WHERE s.is_archived = 'FALSE'")
                                                + " ORDER BY name ASC;"));
}

DataTablePtr QuotationDataServer::getCurrencyQuotations()
{
    return inPolishOrder(_Connection->query(
        __LINE__,
        join(kCurrencyLayout, "currency_intraday_quotations", "currency", "s", "idCurrency") + " ORDER BY name ASC;"));
}

DataTablePtr QuotationDataServer::getAvgNbpQuotations()
{
    return inPolishOrder(_Connection->query(__LINE__,
                                            join("country, name, current_price, percentage_change, date",
                                                 "avg_nbp_intraday_quotations", "avg_nbp", "s", "idAvgNbp")
                                                + " ORDER BY country ASC;"),
                         "country");
}

DataTablePtr QuotationDataServer::getPensionFundsQuotations()
{
    return inPolishOrder(_Connection->query(
        __LINE__,
        join("name, current_price, percentage_change_1d, percentage_change_7d, percentage_change_1m, "
             "percentage_change_3m, percentage_change_12m, percentage_change_beginning, date",
             "pension_funds_intraday_quotations", "pension_funds", "i", "idFund")
            + " ORDER BY name;"));
}

// ----- tables of one type -----

DataTablePtr QuotationDataServer::getFuturesQuotationsByType(const std::string& type, bool includeArchived)
{
    return _Connection->query(__LINE__,
                              join(kFuturesLayout, "futures_intraday_quotations", "futures", "i", "idFuture")
                                  + " WHERE type = ?" + (includeArchived ? "" : " AND is_archived = 'FALSE'") + ";",
                              {type});
}

DataTablePtr QuotationDataServer::getWorldIndicesQuotationsByType(const std::string& type)
{
    return _Connection->query(
        __LINE__, join(kIndexLayout, "world_indices_intraday_quotations", "world_indices", "i", "idIndex") + " WHERE type = ?;",
        {type});
}

DataTablePtr QuotationDataServer::getInvestmentFundsQuotationsByType(const std::string& type)
{
    return inPolishOrder(_Connection->query(
        __LINE__,
        join("name, current_price, percentage_change_1d, percentage_change_7d, percentage_change_1m, "
             "percentage_change_3m, percentage_change_12m, percentage_change_24m, date",
             "investment_funds_intraday_quotations", "investment_funds", "i", "idFund")
            + " WHERE i.type = ? ORDER BY name;",
        {type}));
}

// ----- one instrument by name -----

DataTablePtr QuotationDataServer::getIndexQuotation(const std::string& name)
{
    return _Connection->query(
        __LINE__, join(kIndexLayout, "indices_intraday_quotations", "indices", "i", "idIndex") + " WHERE name = ?", {name});
}

DataTablePtr QuotationDataServer::getWorldIndexQuotation(const std::string& name)
{
    return _Connection->query(
        __LINE__, join(kIndexLayout, "world_indices_intraday_quotations", "world_indices", "i", "idIndex") + " WHERE name = ?",
        {name});
}

DataTablePtr QuotationDataServer::getCurrencyBidQuotation(const std::string& name)
{
    return _Connection->query(__LINE__,
                              join("name, bid_price, bid_percentage_change, date, time", "currency_intraday_quotations",
                                   "currency", "i", "idCurrency")
                                  + " WHERE name = ?",
                              {name});
}

DataTablePtr QuotationDataServer::getSingleShareQuotation(const std::string& name, const std::string& ticker)
{
    return _Connection->query(__LINE__,
                              join(kQuotationLayout, "shares_intraday_quotations", "shares", "s", "idShare")
                                  + " WHERE s.name = ? AND s.ticker = ?;",
                              {name, ticker});
}

DataTablePtr QuotationDataServer::getSingleNcShareQuotation(const std::string& name, const std::string& ticker)
{
    return _Connection->query(__LINE__,
                              join(kQuotationLayout, "newconnect_intraday_quotations", "newconnect_shares", "s", "idNCShare")
                                  + " WHERE s.name = ? AND s.ticker = ?;",
                              {name, ticker});
}

DataTablePtr QuotationDataServer::getSingleIndexQuotation(const std::string& name)
{
    return _Connection->query(__LINE__,
                              join(kQuotationLayoutWithoutTicker, "indices_intraday_quotations", "indices", "i", "idIndex")
                                  + " WHERE i.name = ?;",
                              {name});
}

DataTablePtr QuotationDataServer::getSingleFutureQuotation(const std::string& name)
{
    return _Connection->query(__LINE__,
                              join(kQuotationLayoutWithoutTicker, "futures_intraday_quotations", "futures", "s", "idFuture")
                                  + " WHERE s.name = ?;",
                              {name});
}

DataTablePtr QuotationDataServer::getSingleEtfQuotation(const std::string& name)
{
    return _Connection->query(
        __LINE__, join(kQuotationLayoutWithoutTicker, "etf_intraday_quotations", "etf", "s", "idEtf") + " WHERE s.name = ?;",
        {name});
}

DataTablePtr QuotationDataServer::getSingleCurrencyQuotation(const std::string& name)
{
    return _Connection->query(
        __LINE__, join(kCurrencyLayout, "currency_intraday_quotations", "currency", "s", "idCurrency") + " WHERE s.name = ?;",
        {name});
}

DataTablePtr QuotationDataServer::getSingleAvgNbpQuotation(const std::string& name)
{
    return _Connection->query(__LINE__,
                              join("country, name, current_price, percentage_change, date", "avg_nbp_intraday_quotations",
                                   "avg_nbp", "s", "idAvgNbp")
                                  + " WHERE s.name = ?;",
                              {name});
}

DataTablePtr QuotationDataServer::getIntradayQuotation(const std::string& name, const std::string& source,
                                                       bool includeArchived)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (!kind)
        return std::make_shared<DataTable>();
    const std::string lookup = "SELECT id FROM " + kind->table() + " WHERE name = ?"
                               + (kind->hasArchive() && !includeArchived ? " AND is_archived = 'FALSE'" : "") + ";";
    const DataTablePtr instrument = _Connection->query(__LINE__, lookup, {name});
    if (instrument->size() == 0)
        failMissingInstrument(__LINE__, lookup); // the row statement would have no id to go by
    const std::string& id = (*static_cast<const DataTable&>(*instrument).row(0))[std::string("id")];
    return _Connection->query(__LINE__,
                              "SELECT * FROM " + kind->intradayTable() + " WHERE " + kind->idColumn() + " = ?;",
                              {boost::lexical_cast<long long>(id)});
}

// ----- market summary -----

namespace {

int countOf(const DataTablePtr& result)
{
    return boost::lexical_cast<int>((*static_cast<const DataTable&>(*result).row(0))[std::string("count")]);
}

} // namespace

int QuotationDataServer::getMarketAdvancers()
{
    return countOf(_Connection->query(
        __LINE__, std::string("SELECT count() as count FROM shares_intraday_quotations WHERE percentage_change > 0 AND ")
                      + kNewestShareSession + ";"));
}

int QuotationDataServer::getMarketUnchanged()
{
    return countOf(_Connection->query(
        __LINE__, std::string("SELECT count() as count FROM shares_intraday_quotations WHERE percentage_change = 0 AND ")
                      + kNewestShareSession + ";"));
}

int QuotationDataServer::getMarketDecliners()
{
    return countOf(_Connection->query(
        __LINE__, std::string("SELECT count() as count FROM shares_intraday_quotations WHERE percentage_change < 0 AND ")
                      + kNewestShareSession + ";"));
}

double QuotationDataServer::getMarketTurnover()
{
    const DataTablePtr result = _Connection->query(
        __LINE__,
        std::string("SELECT SUM(turnover) as turnover FROM shares_intraday_quotations WHERE ") + kNewestShareSession + ";");
    const std::string& turnover = (*static_cast<const DataTable&>(*result).row(0))[std::string("turnover")];
    return turnover == "NULL" ? 0.0 : boost::lexical_cast<double>(turnover);
}

DataTablePtr QuotationDataServer::getTopGainers(int rowCount)
{
    return _Connection->query(__LINE__,
                              join(kQuotationLayout, "shares_intraday_quotations", "shares", "s", "idShare") + " WHERE "
                                  + kNewestShareSession + " ORDER BY percentage_change DESC LIMIT ?;",
                              {rowCount});
}

DataTablePtr QuotationDataServer::getTopLosers(int rowCount)
{
    return _Connection->query(__LINE__,
                              join(kQuotationLayout, "shares_intraday_quotations", "shares", "s", "idShare") + " WHERE "
                                  + kNewestShareSession + " ORDER BY percentage_change ASC LIMIT ?;",
                              {rowCount});
}

DataTablePtr QuotationDataServer::getTopTurnover(int rowCount)
{
    return _Connection->query(__LINE__,
                              join(kQuotationLayout, "shares_intraday_quotations", "shares", "s", "idShare") + " WHERE "
                                  + kNewestShareSession + " ORDER BY turnover DESC LIMIT ?;",
                              {rowCount});
}

DataTablePtr QuotationDataServer::getNearestFw20Quotation()
{
    return _Connection->query(__LINE__, join(kFuturesLayout, "futures_intraday_quotations", "futures", "i", "idFuture")
                                            + " WHERE name LIKE 'FW20%' ORDER BY date DESC, maturity_date ASC LIMIT 1;");
}

} // namespace Dazorez
