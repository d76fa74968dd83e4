// How far the stored quotations reach (newest dates of tables, first and last dates of one
// instrument) and single end-of-day answers about one instrument (has rows, bar index, close and
// row on a date, quotation changes).

#include "controller/dataserver/QuotationDataServer.h"

#include "controller/InstrumentKind.h"
#include "controller/QuotationRecord.h"
#include "controller/SQLiteDbController.h"
#include "controller/dataserver/QuotationDateStatements.h"
#include "model/PolishRowOrder.h"
#include "utilities/DzException.h"
#include "utilities/LogManager.h"

#include <boost/date_time/gregorian/gregorian.hpp>

namespace Dazorez {

namespace {

const char* const HistoryStart = "1989-01-01";

std::string firstValueOr(const DataTablePtr& table, const char* column, const std::string& fallback)
{
    return table->size() > 0 ? (*table->row(0))[column] : fallback;
}

} // namespace

namespace QuotationDateStatements {

// The newest date of every instrument that has end-of-day rows, one row (id, date) each, asked
// through the (instrument id, date) index: the ids are walked by skipping from one to the next in
// the index, and each one's newest date is the last entry under its id. Grouping over the whole
// table would read every row of the history under the connection's lock instead. The walk goes
// from the highest id down: the skip to the next lower id lands on that id's last entry, on the
// very index page its newest date is read from next, so a long history costs one page of the
// index per instrument rather than two pages far apart.
std::string newestPerInstrument(const char* table, const char* idColumn)
{
    const std::string t = table;
    const std::string id = idColumn;
    return "WITH RECURSIVE ids(id) AS (SELECT (SELECT MAX(" + id + ") FROM " + t + ") "
           "UNION ALL SELECT (SELECT " + id + " FROM " + t + " WHERE " + id + " < ids.id ORDER BY " + id
           + " DESC LIMIT 1) FROM ids WHERE ids.id IS NOT NULL), "
           "newest(id, date) AS (SELECT ids.id, (SELECT date FROM " + t + " WHERE " + id + " = ids.id ORDER BY date "
           "DESC LIMIT 1) FROM ids WHERE ids.id IS NOT NULL) ";
}

std::string latestEodDateStatement(const char* table, const char* idColumn)
{
    return newestPerInstrument(table, idColumn) + "SELECT date FROM newest ORDER BY date DESC LIMIT 1;";
}

// The newest date and how many rows carry it; on an empty table (or one without any date) the
// date is NULL and the count 0.
std::string lastSessionStatement(const char* table, const char* idColumn)
{
    const std::string t = table;
    const std::string id = idColumn;
    return newestPerInstrument(table, idColumn)
           + ", latest(date) AS (SELECT date FROM newest ORDER BY date DESC LIMIT 1) "
             "SELECT (SELECT date FROM latest) AS date, COALESCE((SELECT SUM((SELECT COUNT(*) FROM " + t + " WHERE " + t
           + "." + id + " = newest.id AND " + t + ".date = latest.date)) FROM newest, latest WHERE newest.date = "
             "latest.date), 0) AS count;";
}

// Every instrument of the kind with its newest date, each asked through the (id, date) index.
std::string lastDatesStatement(const char* columns, const char* instrumentTable, const char* alias,
                               const char* eodTable, const char* idColumn, bool filter)
{
    std::string sql = std::string("SELECT (SELECT date FROM ") + eodTable + " WHERE " + eodTable + "." + idColumn
                      + " = " + alias + ".id ORDER BY date DESC LIMIT 1) AS date, " + columns + " FROM "
                      + instrumentTable + " AS " + alias;
    if (filter)
        sql += std::string(" WHERE ") + alias + ".is_archived = 'FALSE'";
    return sql + " ORDER BY date DESC";
}

// Counted over the instruments that have end-of-day rows, whether or not their instrument row
// still exists; with the filter only those whose row says they are not archived.
std::string countsStatement(const char* eodTable, const char* idColumn, const char* instrumentTable, bool filter)
{
    std::string sql = newestPerInstrument(eodTable, idColumn) + "SELECT COUNT(*), date FROM newest";
    if (instrumentTable && filter)
        sql += std::string(" JOIN ") + instrumentTable + " AS s ON newest.id = s.id WHERE s.is_archived = 'FALSE'";
    return sql + " GROUP BY date ORDER BY date DESC";
}

} // namespace QuotationDateStatements

using namespace QuotationDateStatements;

// ----- Instrument ids -----

std::string QuotationDataServer::quotationValue(int line, const std::string& sql, const SqlParams& params,
                                                const char* column)
{
    return firstValueOr(_Connection->query(line, sql, params), column, std::string());
}

std::string QuotationDataServer::quotationInstrumentId(const std::string& source, const std::string& name,
                                                       const std::string& ticker, bool includeArchived)
{
    if (const InstrumentKind* kind = InstrumentKind::fromSource(source))
        return getKindInstrumentId(*kind, name, ticker, includeArchived);
    // Other kinds are known here only when the rename list moved them to a share.
    return getRenamedInstrumentId(name, ticker, source);
}

void QuotationDataServer::failMissingInstrument(int line, const std::string& statement)
{
    // Without an id the statement has nothing to compare with; callers learn it as they learn
    // of any rejected statement.
    const std::string message = "no such instrument";
    LogManager::instance()->log("ERROR (" + std::to_string(line) + "): query: '" + statement + "' msg: " + message);
    throw DzException(__FILE__, __LINE__, DzException::StatementFailed, message);
}

std::string QuotationDataServer::eodInstrumentId(const InstrumentKind& kind, const std::string& name,
                                                 const std::string& ticker)
{
    // Archived instruments are found as well: their history is still shown.
    return getKindInstrumentId(kind, name, ticker, true);
}

DataTablePtr QuotationDataServer::eodDateRow(int line, const InstrumentKind& kind, const std::string& id, bool newest)
{
    const std::string head = "SELECT date FROM " + kind.eodTable() + " WHERE " + kind.idColumn() + " = ";
    if (id.empty())
        failMissingInstrument(line, head);
    return _Connection->query(line, head + "?" + (newest ? " ORDER BY date DESC LIMIT 1;" : " ORDER BY date ASC LIMIT 1;"),
                              {idParameter(id)});
}

// ----- Newest dates of whole tables -----

std::string QuotationDataServer::getLatestEodDate(const InstrumentKind& kind)
{
    return firstValueOr(
        _Connection->query(__LINE__, latestEodDateStatement(kind.eodTable().c_str(), kind.idColumn().c_str())), "date",
        "");
}

std::string QuotationDataServer::getLatestShareEodDate()
{
    return getLatestEodDate(InstrumentKind::of(InstrumentKind::Shares));
}

std::string QuotationDataServer::getLatestIndexEodDate()
{
    return getLatestEodDate(InstrumentKind::of(InstrumentKind::Indices));
}

std::string QuotationDataServer::getLatestNcShareEodDate()
{
    return getLatestEodDate(InstrumentKind::of(InstrumentKind::NcShares));
}

std::string QuotationDataServer::getLatestEtfEodDate()
{
    return getLatestEodDate(InstrumentKind::of(InstrumentKind::Etfs));
}

std::string QuotationDataServer::getLatestFuturesEodDate()
{
    return getLatestEodDate(InstrumentKind::of(InstrumentKind::Futures));
}

DataTablePtr QuotationDataServer::getLastShareEodSession()
{
    return _Connection->query(__LINE__, lastSessionStatement("shares_eod_quotations", "idShare"));
}

DataTablePtr QuotationDataServer::getLastIndexEodSession()
{
    return _Connection->query(__LINE__, lastSessionStatement("indices_eod_quotations", "idIndex"));
}

DataTablePtr QuotationDataServer::getLastNcShareEodSession()
{
    return _Connection->query(__LINE__, lastSessionStatement("newconnect_eod_quotations", "idNCShare"));
}

namespace {

std::string lastIntradayTime(SQLiteDbController& connection, int line, const char* table)
{
    const DataTablePtr result = connection.query(
        line, std::string("SELECT date, time FROM ") + table + " ORDER BY date DESC, time DESC LIMIT 1;");
    if (result->size() == 0)
        return QuotationDataServer::NoIntradayTime;
    const DataRow& row = *result->row(0);
    return row["date"] + " " + row["time"];
}

} // namespace

std::string QuotationDataServer::getLastShareIntradayTime()
{
    return lastIntradayTime(*_Connection, __LINE__, "shares_intraday_quotations");
}

std::string QuotationDataServer::getLastIndexIntradayTime()
{
    return lastIntradayTime(*_Connection, __LINE__, "indices_intraday_quotations");
}

std::string QuotationDataServer::getLastNcShareIntradayTime()
{
    return lastIntradayTime(*_Connection, __LINE__, "newconnect_intraday_quotations");
}

std::string QuotationDataServer::getLastFuturesIntradayTime()
{
    return lastIntradayTime(*_Connection, __LINE__, "futures_intraday_quotations");
}

std::string QuotationDataServer::getLastWorldIndexIntradayTime()
{
    return lastIntradayTime(*_Connection, __LINE__, "world_indices_intraday_quotations");
}

std::string QuotationDataServer::getLastEtfIntradayTime()
{
    return lastIntradayTime(*_Connection, __LINE__, "etf_intraday_quotations");
}

std::string QuotationDataServer::getLastCurrencyIntradayTime()
{
    return lastIntradayTime(*_Connection, __LINE__, "currency_intraday_quotations");
}

// ----- First and last dates of one instrument -----

#define DZ_EOD_DATE(Function, Id, Newest, Arguments, Name, Ticker)                                                 \
    std::string QuotationDataServer::Function Arguments                                                            \
    {                                                                                                              \
        const InstrumentKind kind = InstrumentKind::of(Id);                                                        \
        return firstValueOr(eodDateRow(__LINE__, kind, eodInstrumentId(kind, Name, Ticker), Newest), "date",      \
                            HistoryStart);                                                                         \
    }

DZ_EOD_DATE(getShareFirstEodDate, InstrumentKind::Shares, false, (const std::string& name, const std::string& ticker),
            name, ticker)
DZ_EOD_DATE(getShareLastEodDate, InstrumentKind::Shares, true, (const std::string& name, const std::string& ticker),
            name, ticker)
DZ_EOD_DATE(getNcShareFirstEodDate, InstrumentKind::NcShares, false, (const std::string& name, const std::string& ticker),
            name, ticker)
DZ_EOD_DATE(getNcShareLastEodDate, InstrumentKind::NcShares, true, (const std::string& name, const std::string& ticker),
            name, ticker)
DZ_EOD_DATE(getIndexFirstEodDate, InstrumentKind::Indices, false, (const std::string& name), name, "")
DZ_EOD_DATE(getIndexLastEodDate, InstrumentKind::Indices, true, (const std::string& name), name, "")
DZ_EOD_DATE(getEtfFirstEodDate, InstrumentKind::Etfs, false, (const std::string& name), name, "")
DZ_EOD_DATE(getEtfLastEodDate, InstrumentKind::Etfs, true, (const std::string& name), name, "")
DZ_EOD_DATE(getFutureFirstEodDate, InstrumentKind::Futures, false, (const std::string& name), name, "")
DZ_EOD_DATE(getFutureLastEodDate, InstrumentKind::Futures, true, (const std::string& name), name, "")

#undef DZ_EOD_DATE

DataTablePtr QuotationDataServer::getShareLastEodDateRow(const std::string& name, const std::string& ticker)
{
    const InstrumentKind kind = InstrumentKind::of(InstrumentKind::Shares);
    return eodDateRow(__LINE__, kind, eodInstrumentId(kind, name, ticker), true);
}

DataTablePtr QuotationDataServer::getShareLastEodDateRowByName(const std::string& name)
{
    const InstrumentKind kind = InstrumentKind::of(InstrumentKind::Shares);
    return eodDateRow(__LINE__, kind, eodInstrumentId(kind, name, ""), true);
}

DataTablePtr QuotationDataServer::getNcShareLastEodDateRow(const std::string& name, const std::string& ticker)
{
    const InstrumentKind kind = InstrumentKind::of(InstrumentKind::NcShares);
    return eodDateRow(__LINE__, kind, eodInstrumentId(kind, name, ticker), true);
}

DataTablePtr QuotationDataServer::getIndexLastEodDateRow(const std::string& name)
{
    const InstrumentKind kind = InstrumentKind::of(InstrumentKind::Indices);
    return eodDateRow(__LINE__, kind, eodInstrumentId(kind, name, ""), true);
}

DataTablePtr QuotationDataServer::getEtfLastEodDateRow(const std::string& name)
{
    const InstrumentKind kind = InstrumentKind::of(InstrumentKind::Etfs);
    return eodDateRow(__LINE__, kind, eodInstrumentId(kind, name, ""), true);
}

DataTablePtr QuotationDataServer::getFutureLastEodDateRow(const std::string& name)
{
    const InstrumentKind kind = InstrumentKind::of(InstrumentKind::Futures);
    return eodDateRow(__LINE__, kind, eodInstrumentId(kind, name, ""), true);
}

// ----- Newest date of every instrument of a kind -----

namespace {

// Instruments without any end-of-day row come last with the start of the stored history.
DataTablePtr withHistoryStart(DataTablePtr table)
{
    for (int i = 0; i < table->size(); ++i) {
        std::string& date = (*table->row(i))["date"];
        if (date == "NULL")
            date = HistoryStart;
    }
    return table;
}

} // namespace

DataTablePtr QuotationDataServer::getIndexLastEodDates()
{
    return withHistoryStart(_Connection->query(
        __LINE__, lastDatesStatement("name", "indices", "i", "indices_eod_quotations", "idIndex", false)));
}

DataTablePtr QuotationDataServer::getEtfLastEodDates()
{
    return withHistoryStart(
        _Connection->query(__LINE__, lastDatesStatement("name", "etf", "e", "etf_eod_quotations", "idEtf", false)));
}

DataTablePtr QuotationDataServer::getShareLastEodDates(bool includeArchived)
{
    return withHistoryStart(_Connection->query(
        __LINE__, lastDatesStatement("name, ticker", "shares", "s", "shares_eod_quotations", "idShare",
                                     !includeArchived)));
}

DataTablePtr QuotationDataServer::getNcShareLastEodDates(bool includeArchived)
{
    return withHistoryStart(_Connection->query(
        __LINE__, lastDatesStatement("name, ticker", "newconnect_shares", "s", "newconnect_eod_quotations",
                                     "idNcShare", !includeArchived)));
}

DataTablePtr QuotationDataServer::getFutureLastEodDates(bool includeArchived)
{
    return withHistoryStart(_Connection->query(
        __LINE__, lastDatesStatement("name", "futures", "f", "futures_eod_quotations", "idFuture",
                                     !includeArchived)));
}

DataTablePtr QuotationDataServer::getIndexCountsByLastEodDate()
{
    return _Connection->query(__LINE__, countsStatement("indices_eod_quotations", "idIndex", nullptr, false));
}

DataTablePtr QuotationDataServer::getEtfCountsByLastEodDate()
{
    return _Connection->query(__LINE__, countsStatement("etf_eod_quotations", "idEtf", nullptr, false));
}

DataTablePtr QuotationDataServer::getShareCountsByLastEodDate(bool includeArchived)
{
    return _Connection->query(__LINE__,
                              countsStatement("shares_eod_quotations", "idShare", "shares", !includeArchived));
}

DataTablePtr QuotationDataServer::getNcShareCountsByLastEodDate(bool includeArchived)
{
    return _Connection->query(
        __LINE__, countsStatement("newconnect_eod_quotations", "idNcShare", "newconnect_shares", !includeArchived));
}

DataTablePtr QuotationDataServer::getFutureCountsByLastEodDate(bool includeArchived)
{
    return _Connection->query(__LINE__,
                              countsStatement("futures_eod_quotations", "idFuture", "futures", !includeArchived));
}

// ----- End-of-day look-ups of one instrument -----

bool QuotationDataServer::hasEodQuotations(const std::string& name, const std::string& source)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (!kind)
        return false;
    // The name alone selects, archived instruments included; the first row found answers.
    const std::string id =
        quotationValue(__LINE__, "SELECT id FROM " + kind->table() + " WHERE name = ?;", {name}, "id");
    if (id.empty())
        return false;
    return _Connection
               ->query(__LINE__, "SELECT id FROM " + kind->eodTable() + " WHERE " + kind->idColumn() + " = ? LIMIT 1;",
                       {idParameter(id)})
               ->size() > 0;
}

DataTablePtr QuotationDataServer::findInstrumentsByEodConditions(const std::string& source,
                                                                 const std::string& condition,
                                                                 const std::string& rangeCondition)
{
    // The search finds what can be bought and sold, so indices are not searched.
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (!kind || !kind->inPortfolios())
        return std::make_shared<DataTable>();
    // The kind's code is ours and goes into the text; the conditions are the search's own.
    std::string sql = "SELECT name, " + std::string(kind->hasTicker() ? "ticker" : "'' AS ticker") + ", '"
                      + kind->source() + "' AS source FROM " + kind->eodTable() + " AS seq LEFT JOIN " + kind->table()
                      + " AS s ON seq." + kind->idColumn() + " = s.id WHERE ";
    if (!condition.empty())
        sql += condition + " AND ";
    sql += rangeCondition + " GROUP BY " + kind->idColumn() + " ORDER BY name ASC;";
    // The search's results are read by the user: in Polish order, which the statement's is not.
    return inPolishOrder(_Connection->query(__LINE__, sql));
}

std::string QuotationDataServer::getEodBarIndex(const std::string& date, const std::string& name,
                                                const std::string& ticker, const std::string& source)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (!kind)
        return std::string();
    const std::string head = "SELECT count(*) AS idx FROM " + kind->eodTable() + " WHERE " + kind->idColumn() + " = ";
    const std::string id = eodInstrumentId(*kind, name, ticker);
    if (id.empty())
        failMissingInstrument(__LINE__, head);
    return quotationValue(__LINE__, head + "? AND date < ?;", {idParameter(id), date}, "idx");
}

std::string QuotationDataServer::getEodClosePrice(const std::string& name, const std::string& ticker,
                                                  const boost::gregorian::date& date, const std::string& source)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    // Only what a portfolio holds is priced by the dialogs: indices have no close look-up.
    if (!kind || !kind->inPortfolios())
        return std::string();
    const std::string id = eodInstrumentId(*kind, name, ticker);
    if (id.empty())
        return std::string();
    return quotationValue(__LINE__,
                          "SELECT close FROM " + kind->eodTable() + " WHERE " + kind->idColumn() + " = ? AND date = ?;",
                          {idParameter(id), boost::gregorian::to_iso_extended_string(date)}, "close");
}

DataTablePtr QuotationDataServer::getEodQuotation(const std::string& name, const std::string& ticker,
                                                  const boost::gregorian::date& date, const std::string& source)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    const std::string id = kind ? eodInstrumentId(*kind, name, ticker) : std::string();
    if (id.empty())
        return std::make_shared<DataTable>();
    return _Connection->query(__LINE__,
                              "SELECT * FROM " + kind->eodTable() + " WHERE " + kind->idColumn() + " = ? AND date = ?;",
                              {idParameter(id), boost::gregorian::to_iso_extended_string(date)});
}

DataTablePtr QuotationDataServer::getQuotationsChanges(const std::string& name, const std::string& ticker,
                                                       const std::string& source)
{
    // An instrument of a known kind is found by the statement itself, as getKindInstrumentId finds
    // it (archived ones included): one statement per series prepared instead of two.
    if (const InstrumentKind* kind = InstrumentKind::fromSource(source)) {
        const std::string changes = "SELECT * FROM quotations_changes WHERE idShare = (SELECT id FROM " + kind->table()
                                    + " WHERE name = ?";
        const std::string order = ") AND source = ? ORDER BY date DESC";
        if (kind->hasTicker() && !ticker.empty())
            return _Connection->query(__LINE__, changes + " AND ticker = ?" + order, {name, ticker, source});
        return _Connection->query(__LINE__, changes + order, {name, source});
    }
    const std::string id = quotationInstrumentId(source, name, ticker, true);
    if (id.empty())
        return std::make_shared<DataTable>();
    return _Connection->query(__LINE__,
                              "SELECT * FROM quotations_changes WHERE idShare = ? AND source = ? ORDER BY date DESC",
                              {idParameter(id), source});
}

} // namespace Dazorez
