#include "controller/dataserver/QuotationDataServer.h"

#include "controller/SQLiteDbController.h"

#include <vector>

// The items of downloaded lists. Every attribute value is bound, never pasted into the statement,
// so a fund named with a quote or a Polish letter is stored byte for byte as the reply gave it.
// A list never deletes a row and never finds one by id: the row is found by its keys, inserted
// when missing, and otherwise only the rule of its kind touches row 0 of the look-up.

namespace Dazorez {

namespace {

const char* const True = "TRUE";
const char* const False = "FALSE";

DataTablePtr findRows(SQLiteDbController& db, int line, const std::string& sql, const SqlParams& keys)
{
    return db.query(line, sql, keys);
}

// Shares, NewConnect shares and ETFs: found by name (and ticker); inserted with the list's flag;
// a row holding the opposite flag exactly is switched in place, so it keeps its id and history.
void storeArchivable(SQLiteDbController& db, int line, const std::string& table, const DataRow& item,
                     bool withTicker, bool archivedList)
{
    const char* flag = archivedList ? True : False;
    const char* opposite = archivedList ? False : True;
    SqlParams keys{item["name"]};
    std::string where = " WHERE name = ?";
    std::string columns = "name";
    std::string places = "?";
    if (withTicker) {
        keys.push_back(item["ticker"]);
        where += " AND ticker = ?";
        columns += ", ticker";
        places += ", ?";
    }
    const DataTablePtr found = findRows(db, line, "SELECT * FROM " + table + where + ";", keys);
    if (found->size() == 0) {
        SqlParams values = keys;
        values.push_back(flag);
        db.query(line, "INSERT INTO " + table + "( " + columns + ", is_archived ) VALUES( " + places + ", ? );", values);
        return;
    }
    const DataRow& row = *found->row(0);
    if (row["is_archived"] == opposite)
        db.query(line, "UPDATE " + table + " SET is_archived = ? WHERE id = ?;", {flag, row["id"]});
}

// Kinds that are only ever inserted: found by their keys, left alone when found.
void storeInsertOnly(SQLiteDbController& db, int line, const std::string& table, const DataRow& item,
                     const std::vector<const char*>& keyColumns, const std::vector<const char*>& insertColumns)
{
    std::string where;
    SqlParams keys;
    for (const char* column : keyColumns) {
        where += (where.empty() ? " WHERE " : " AND ") + std::string(column) + " = ?";
        keys.push_back(item[column]);
    }
    if (findRows(db, line, "SELECT * FROM " + table + where + ";", keys)->size() > 0)
        return;
    std::string columns, places;
    SqlParams values;
    for (const char* column : insertColumns) {
        columns += (columns.empty() ? "" : ", ") + std::string(column);
        places += places.empty() ? "?" : ", ?";
        values.push_back(item[column]);
    }
    db.query(line, "INSERT INTO " + table + "( " + columns + " ) VALUES( " + places + " );", values);
}

} // namespace

void QuotationDataServer::storeShareListEntry(const DataRow& item)
{
    storeArchivable(*_Connection, __LINE__, "shares", item, true, false);
}

void QuotationDataServer::storeNcShareListEntry(const DataRow& item)
{
    storeArchivable(*_Connection, __LINE__, "newconnect_shares", item, true, false);
}

void QuotationDataServer::storeArchivedShareListEntry(const DataRow& item)
{
    storeArchivable(*_Connection, __LINE__, "shares", item, true, true);
}

void QuotationDataServer::storeArchivedNcShareListEntry(const DataRow& item)
{
    storeArchivable(*_Connection, __LINE__, "newconnect_shares", item, true, true);
}

void QuotationDataServer::storeEtfListEntry(const DataRow& item)
{
    storeArchivable(*_Connection, __LINE__, "etf", item, false, false);
}

void QuotationDataServer::storeArchivedEtfListEntry(const DataRow& item)
{
    storeArchivable(*_Connection, __LINE__, "etf", item, false, true);
}

void QuotationDataServer::storeFuturesListEntry(const DataRow& item)
{
    // Only an active row counts: a contract whose one stored row is archived gets a second,
    // active row and the archived one stays as it was.
    const std::string& name = item["name"];
    const std::string& type = item["type"];
    const DataTablePtr found =
        _Connection->query(__LINE__, "SELECT * FROM futures WHERE name = ? AND is_archived = 'FALSE';", {name});
    if (found->size() == 0) {
        _Connection->query(__LINE__, "INSERT INTO futures( name, type, is_archived ) VALUES( ?, ?, 'FALSE' );",
                           {name, type});
        return;
    }
    const DataRow& row = *found->row(0);
    if (row["type"].empty())
        _Connection->query(__LINE__, "UPDATE futures SET type = ?, is_archived = 'FALSE' WHERE id = ?;",
                           {type, row["id"]});
}

void QuotationDataServer::storeArchivedFuturesListEntry(const DataRow& item)
{
    // The first row of the name, archived or not, is archived and takes the list's type.
    const std::string& name = item["name"];
    const std::string& type = item["type"];
    const DataTablePtr found = _Connection->query(__LINE__, "SELECT * FROM futures WHERE name = ?;", {name});
    if (found->size() == 0) {
        _Connection->query(__LINE__, "INSERT INTO futures( name, type, is_archived ) VALUES( ?, ?, 'TRUE' );",
                           {name, type});
        return;
    }
    _Connection->query(__LINE__, "UPDATE futures SET type = ?, is_archived = 'TRUE' WHERE id = ?;",
                       {type, (*found->row(0))["id"]});
}

void QuotationDataServer::storeWorldIndexListEntry(const DataRow& item)
{
    const std::string& name = item["name"];
    const std::string& type = item["type"];
    const DataTablePtr found = _Connection->query(__LINE__, "SELECT * FROM world_indices WHERE name = ?;", {name});
    if (found->size() == 0) {
        _Connection->query(__LINE__, "INSERT INTO world_indices( name, type ) VALUES( ?, ? );", {name, type});
        return;
    }
    const DataRow& row = *found->row(0);
    if (row["type"].empty())
        _Connection->query(__LINE__, "UPDATE world_indices SET type = ? WHERE id = ?;", {type, row["id"]});
}

void QuotationDataServer::storeInvestmentFundListEntry(const DataRow& item)
{
    // The fund found by name and type always takes the list's db_id. The unique index on db_id
    // refuses a db_id that another fund holds; that error goes to the reply reader.
    const std::string& name = item["name"];
    const std::string& type = item["type"];
    const std::string& dbId = item["db_id"];
    const DataTablePtr found =
        _Connection->query(__LINE__, "SELECT * FROM investment_funds WHERE name = ? AND type = ?;", {name, type});
    if (found->size() == 0) {
        _Connection->query(__LINE__, "INSERT INTO investment_funds( name, type, db_id ) VALUES( ?, ?, ? );",
                           {name, type, dbId});
        return;
    }
    _Connection->query(__LINE__, "UPDATE investment_funds SET db_id = ? WHERE id = ?;", {dbId, (*found->row(0))["id"]});
}

void QuotationDataServer::storeIndexListEntry(const DataRow& item)
{
    storeInsertOnly(*_Connection, __LINE__, "indices", item, {"name"}, {"name"});
}

void QuotationDataServer::storePensionFundListEntry(const DataRow& item)
{
    storeInsertOnly(*_Connection, __LINE__, "pension_funds", item, {"name"}, {"name"});
}

void QuotationDataServer::storeCurrencyListEntry(const DataRow& item)
{
    storeInsertOnly(*_Connection, __LINE__, "currency", item, {"name"}, {"name"});
}

void QuotationDataServer::storeAvgNbpListEntry(const DataRow& item)
{
    storeInsertOnly(*_Connection, __LINE__, "avg_nbp", item, {"name"}, {"country", "name"});
}

void QuotationDataServer::storeSubfilterListEntry(const DataRow& item)
{
    storeInsertOnly(*_Connection, __LINE__, "subfilters", item, {"name", "source"}, {"name", "source"});
}

void QuotationDataServer::clearPensionFunds()
{
    _Connection->query(__LINE__, "DELETE FROM pension_funds;");
    _Connection->query(__LINE__, "DELETE FROM pension_funds_intraday_quotations;");
}

} // namespace Dazorez
