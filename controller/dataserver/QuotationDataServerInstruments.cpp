#include "controller/dataserver/QuotationDataServer.h"

#include "controller/InstrumentKind.h"
#include "controller/SQLiteDbController.h"
#include "model/PolishRowOrder.h"

#include <boost/lexical_cast.hpp>

#include <sqlite3.h>

// Every name, ticker, id and type that reaches these statements comes from outside (a reply, a
// file, the user, another stored text), so each goes in as a bound parameter: a name that holds a
// quote stays a name, and a name such as "ticker" is never read as the column of that name.
// Only table and column names, which are the program's own, are written into the text.

namespace Dazorez {

namespace {

const char* const ActiveOnly = " WHERE is_archived = 'FALSE'";
const char* const ArchivedOnly = " WHERE is_archived = 'TRUE'";
const char* const AndActive = " AND is_archived = 'FALSE'";

std::string firstValue(const DataTablePtr& table, const char* column)
{
    if (table->size() == 0)
        return std::string();
    return (*table->row(0))[column];
}

int countOf(const DataTablePtr& table)
{
    // Only a whole decimal number is a count; anything else is the conversion error it is.
    return boost::lexical_cast<int>(firstValue(table, "count"));
}

std::string listStatement(const char* table, const char* filter)
{
    return std::string("SELECT * FROM ") + table + filter + " ORDER BY name ASC;";
}

} // namespace

// ---- Lists and counts ----

// The lists are read by the user: in Polish order, which the statements' byte order is not.

DataTablePtr QuotationDataServer::getShareList(bool includeArchived)
{
    return inPolishOrder(_Connection->query(__LINE__, listStatement("shares", includeArchived ? "" : ActiveOnly)));
}

std::shared_ptr<const DataTable> QuotationDataServer::getSharedShareList()
{
    using Stamp = SQLiteDbController::ChangeStamp;
    // A transaction open on the connection may still be rolled back, which leaves the stamp where
    // its writes moved it: what is read while one is open is not kept.
    const auto inTransaction = [this] { return sqlite3_get_autocommit(_Connection->handle()) == 0; };
    // The stamp sees another connection's commit only once this connection has read since: the
    // file's version is asked for first. Taken before the read: a row written while it reads moves
    // the stamp on, and the rows are not kept.
    _Connection->query(__LINE__, "PRAGMA data_version;");
    const Stamp before = _Connection->changeStamp();
    const bool openBefore = inTransaction();
    {
        std::lock_guard<std::mutex> lock(_SharedShareListMutex);
        if (_SharedShareList && !openBefore
            && Stamp{_SharedShareListRowsWritten, _SharedShareListFileVersion} == before)
            return _SharedShareList;
    }
    std::shared_ptr<const DataTable> rows = getShareList(false);
    if (!openBefore && !inTransaction() && _Connection->changeStamp() == before) {
        std::lock_guard<std::mutex> lock(_SharedShareListMutex);
        _SharedShareList = rows;
        _SharedShareListRowsWritten = before.rowsWritten;
        _SharedShareListFileVersion = before.fileVersion;
    }
    return rows;
}

DataTablePtr QuotationDataServer::getArchivedShareList()
{
    return inPolishOrder(_Connection->query(__LINE__, listStatement("shares", ArchivedOnly)));
}

DataTablePtr QuotationDataServer::getNcShareList(bool includeArchived)
{
    return inPolishOrder(
        _Connection->query(__LINE__, listStatement("newconnect_shares", includeArchived ? "" : ActiveOnly)));
}

DataTablePtr QuotationDataServer::getArchivedNcShareList()
{
    return inPolishOrder(_Connection->query(__LINE__, listStatement("newconnect_shares", ArchivedOnly)));
}

DataTablePtr QuotationDataServer::getIndicesList()
{
    return _Connection->query(__LINE__, "SELECT * FROM indices;");
}

DataTablePtr QuotationDataServer::getEtfList(bool includeArchived)
{
    // The callers pass false where they want the instruments still quoted, as for shares.
    return inPolishOrder(_Connection->query(__LINE__, listStatement("etf", includeArchived ? "" : ActiveOnly)));
}

DataTablePtr QuotationDataServer::getFuturesList(bool includeArchived)
{
    return inPolishOrder(_Connection->query(__LINE__, listStatement("futures", includeArchived ? "" : ActiveOnly)));
}

DataTablePtr QuotationDataServer::getArchivedFuturesList()
{
    return inPolishOrder(_Connection->query(__LINE__, listStatement("futures", ArchivedOnly)));
}

DataTablePtr QuotationDataServer::getFuturesListByType(const std::string& type)
{
    return inPolishOrder(_Connection->query(
        __LINE__, "SELECT * FROM futures WHERE type = ? AND is_archived = 'FALSE' ORDER BY name ASC;", {type}));
}

int QuotationDataServer::getShareCount(bool includeArchived)
{
    return countOf(_Connection->query(
        __LINE__, std::string("SELECT COUNT() as count FROM shares") + (includeArchived ? "" : ActiveOnly) + ";"));
}

int QuotationDataServer::getIndexCount()
{
    return countOf(_Connection->query(__LINE__, "SELECT COUNT() as count FROM indices;"));
}

int QuotationDataServer::getNcShareCount(bool includeArchived)
{
    return countOf(_Connection->query(__LINE__, std::string("SELECT COUNT() as count FROM newconnect_shares")
                                                    + (includeArchived ? "" : ActiveOnly) + ";"));
}

// ---- Look-ups ----

namespace {

// "SELECT id FROM shares WHERE name = ? AND ticker = ?" or, for an empty ticker, by name alone.
std::string idByNameAndTicker(SQLiteDbController& db, int line, const char* table, const std::string& name,
                              const std::string& ticker)
{
    const std::string select = std::string("SELECT id FROM ") + table + " WHERE name = ?";
    if (ticker.empty())
        return firstValue(db.query(line, select + ";", {name}), "id");
    return firstValue(db.query(line, select + " AND ticker = ?;", {name, ticker}), "id");
}

std::string valueByName(SQLiteDbController& db, int line, const char* column, const char* table,
                        const std::string& name, bool activeOnly)
{
    const std::string sql = std::string("SELECT ") + column + " FROM " + table + " WHERE name = ?"
                            + (activeOnly ? AndActive : "") + ";";
    return firstValue(db.query(line, sql, {name}), column);
}

std::string nameById(SQLiteDbController& db, int line, const char* table, const std::string& id)
{
    return firstValue(db.query(line, std::string("SELECT name FROM ") + table + " WHERE id = ?;", {id}), "name");
}

DataTablePtr rowById(SQLiteDbController& db, int line, const char* columns, const char* table, const std::string& id)
{
    return db.query(line, std::string("SELECT ") + columns + " FROM " + table + " WHERE id = ?;", {id});
}

bool anyRow(const DataTablePtr& table)
{
    return table->size() > 0;
}

} // namespace

std::string QuotationDataServer::getShareId(const std::string& name, const std::string& ticker)
{
    return idByNameAndTicker(*_Connection, __LINE__, "shares", name, ticker);
}

std::string QuotationDataServer::getShareIdByName(const std::string& name, bool includeArchived)
{
    return valueByName(*_Connection, __LINE__, "id", "shares", name, !includeArchived);
}

std::string QuotationDataServer::getShareTicker(const std::string& name, bool includeArchived)
{
    return valueByName(*_Connection, __LINE__, "ticker", "shares", name, !includeArchived);
}

std::string QuotationDataServer::getShareName(const std::string& id)
{
    return nameById(*_Connection, __LINE__, "shares", id);
}

std::string QuotationDataServer::getNcShareId(const std::string& name, const std::string& ticker)
{
    return idByNameAndTicker(*_Connection, __LINE__, "newconnect_shares", name, ticker);
}

std::string QuotationDataServer::getNcShareIdByName(const std::string& name, bool includeArchived)
{
    return valueByName(*_Connection, __LINE__, "id", "newconnect_shares", name, !includeArchived);
}

std::string QuotationDataServer::getNcShareTicker(const std::string& name, bool includeArchived)
{
    return valueByName(*_Connection, __LINE__, "ticker", "newconnect_shares", name, !includeArchived);
}

std::string QuotationDataServer::getNcShareName(const std::string& id)
{
    return nameById(*_Connection, __LINE__, "newconnect_shares", id);
}

std::string QuotationDataServer::getIndexId(const std::string& name)
{
    return valueByName(*_Connection, __LINE__, "id", "indices", name, false);
}

std::string QuotationDataServer::getIndexName(const std::string& id)
{
    return nameById(*_Connection, __LINE__, "indices", id);
}

std::string QuotationDataServer::getEtfId(const std::string& name)
{
    return valueByName(*_Connection, __LINE__, "id", "etf", name, false);
}

std::string QuotationDataServer::findEtfId(const std::string& name)
{
    return valueByName(*_Connection, __LINE__, "id", "etf", name, false);
}

std::string QuotationDataServer::getEtfName(const std::string& id)
{
    return nameById(*_Connection, __LINE__, "etf", id);
}

std::string QuotationDataServer::getFutureId(const std::string& name, bool includeArchived)
{
    return valueByName(*_Connection, __LINE__, "id", "futures", name, !includeArchived);
}

std::string QuotationDataServer::findFutureId(const std::string& name)
{
    return valueByName(*_Connection, __LINE__, "id", "futures", name, false);
}

std::string QuotationDataServer::getFutureName(const std::string& id)
{
    return nameById(*_Connection, __LINE__, "futures", id);
}

std::string QuotationDataServer::getCurrencyId(const std::string& name)
{
    return valueByName(*_Connection, __LINE__, "id", "currency", name, false);
}

std::string QuotationDataServer::getAvgNbpId(const std::string& name)
{
    return valueByName(*_Connection, __LINE__, "id", "avg_nbp", name, false);
}

std::string QuotationDataServer::getInvestmentFundId(const std::string& name)
{
    return valueByName(*_Connection, __LINE__, "id", "investment_funds", name, false);
}

DataTablePtr QuotationDataServer::getShareById(const std::string& id)
{
    return getInstrumentById(InstrumentKind::of(InstrumentKind::Shares), id);
}

DataTablePtr QuotationDataServer::getNcShareById(const std::string& id)
{
    return getInstrumentById(InstrumentKind::of(InstrumentKind::NcShares), id);
}

DataTablePtr QuotationDataServer::getIndexById(const std::string& id)
{
    return getInstrumentById(InstrumentKind::of(InstrumentKind::Indices), id);
}

DataTablePtr QuotationDataServer::getEtfById(const std::string& id)
{
    return getInstrumentById(InstrumentKind::of(InstrumentKind::Etfs), id);
}

DataTablePtr QuotationDataServer::getFutureById(const std::string& id)
{
    return getInstrumentById(InstrumentKind::of(InstrumentKind::Futures), id);
}

DataTablePtr QuotationDataServer::getInstrumentById(const InstrumentKind& kind, const std::string& id)
{
    return rowById(*_Connection, __LINE__, kind.hasTicker() ? "id, name, ticker" : "id, name", kind.table().c_str(),
                   id);
}

bool QuotationDataServer::shareNameExists(const std::string& name)
{
    return anyRow(_Connection->query(__LINE__, "SELECT * FROM shares WHERE name = ?;", {name}));
}

bool QuotationDataServer::ncShareNameExists(const std::string& name)
{
    return anyRow(_Connection->query(__LINE__, "SELECT * FROM newconnect_shares WHERE name = ?;", {name}));
}

bool QuotationDataServer::isArchivedShare(const std::string& name, const std::string& ticker)
{
    return anyRow(_Connection->query(
        __LINE__, "SELECT * FROM shares WHERE is_archived = 'TRUE' AND name = ? AND ticker = ?;", {name, ticker}));
}

bool QuotationDataServer::isArchivedNcShare(const std::string& name, const std::string& ticker)
{
    return anyRow(_Connection->query(
        __LINE__, "SELECT * FROM newconnect_shares WHERE is_archived = 'TRUE' AND name = ? AND ticker = ?;",
        {name, ticker}));
}

bool QuotationDataServer::isArchivedFuture(const std::string& name)
{
    return anyRow(_Connection->query(__LINE__, "SELECT * FROM futures WHERE is_archived = 'TRUE' AND name = ?;", {name}));
}

std::string QuotationDataServer::getKindInstrumentId(const InstrumentKind& kind, const std::string& name,
                                                     const std::string& ticker, bool includeArchived)
{
    const char* table = kind.table().c_str();
    if (!kind.hasTicker())
        return valueByName(*_Connection, __LINE__, "id", table, name, false);
    if (ticker.empty())
        return valueByName(*_Connection, __LINE__, "id", table, name, !includeArchived);
    return idByNameAndTicker(*_Connection, __LINE__, table, name, ticker);
}

std::string QuotationDataServer::getInstrumentId(const std::string& name, const std::string& ticker,
                                                 const std::string& source, bool includeArchived)
{
    if (const InstrumentKind* kind = InstrumentKind::fromSource(source))
        return getKindInstrumentId(*kind, name, ticker, includeArchived);
    return getRenamedInstrumentId(name, ticker, source);
}

std::string QuotationDataServer::getInstrumentName(const std::string& id, const std::string& source)
{
    if (const InstrumentKind* kind = InstrumentKind::fromSource(source))
        return nameById(*_Connection, __LINE__, kind->table().c_str(), id);
    return std::string();
}

// ---- Rename list ----

std::string QuotationDataServer::getRenamedInstrumentId(const std::string& name, const std::string& ticker,
                                                        const std::string& source)
{
    const DataTablePtr moves = _Connection->query(
        __LINE__, "SELECT dest_name, dest_ticker, dest_source FROM rename_list WHERE name = ? AND ticker = ? AND source = ?;",
        {name, ticker, source});
    if (moves->size() == 0)
        return std::string();
    const DataRow& move = *moves->row(0);
    // A move names its destination by name and ticker, so only a kind with a ticker can be one.
    const InstrumentKind* destination = InstrumentKind::fromSource(move["dest_source"]);
    if (!destination || !destination->hasTicker())
        return std::string();
    return firstValue(_Connection->query(__LINE__,
                                         "SELECT id FROM " + destination->table() + " WHERE name = ? AND ticker = ?;",
                                         {move["dest_name"], move["dest_ticker"]}),
                      "id");
}

DataTablePtr QuotationDataServer::getRenameListEntries(const std::string& name)
{
    return _Connection->query(__LINE__, "SELECT * FROM rename_list WHERE name = ?;", {name});
}

} // namespace Dazorez
