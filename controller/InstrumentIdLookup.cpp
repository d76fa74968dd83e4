#include "controller/InstrumentIdLookup_p.h"

#include "controller/SQLiteDbController.h"

namespace Dazorez {
namespace InstrumentIdLookup {

namespace {

std::string firstId(SQLiteDbController& connection, int line, const std::string& sql, const SqlParams& params)
{
    const DataTablePtr result = connection.query(line, sql, params);
    return result->size() > 0 ? (*result->row(0))["id"] : std::string();
}

// Shares and NewConnect shares: name and ticker, or the name alone when the ticker is empty.
std::string byNameAndTicker(SQLiteDbController& connection, const std::string& table, const std::string& name,
                            const std::string& ticker)
{
    if (ticker.empty())
        return firstId(connection, __LINE__, "SELECT id FROM " + table + " WHERE name = ?;", {name});
    return firstId(connection, __LINE__, "SELECT id FROM " + table + " WHERE name = ? AND ticker = ?;",
                   {name, ticker});
}

std::string byName(SQLiteDbController& connection, const std::string& table, const std::string& name,
                   bool includeArchived)
{
    const std::string filter = includeArchived ? "" : " AND is_archived = 'FALSE'";
    return firstId(connection, __LINE__, "SELECT id FROM " + table + " WHERE name = ?" + filter, {name});
}

} // namespace

std::string instrumentId(SQLiteDbController& connection, const std::string& name, const std::string& ticker,
                         const std::string& source, bool includeArchived)
{
    if (source == "shrs" || source == "ncon") {
        const std::string table = source == "shrs" ? "shares" : "newconnect_shares";
        return ticker.empty() ? byName(connection, table, name, includeArchived)
                              : byNameAndTicker(connection, table, name, ticker);
    }
    if (source == "inds")
        return byName(connection, "indices", name, true);
    if (source == "etf")
        return byName(connection, "etf", name, true);
    if (source == "futr")
        return byName(connection, "futures", name, true);
    return std::string();
}

std::string instrumentIdByKind(SQLiteDbController& connection, const std::string& name,
                               const std::string& ticker, const std::string& source)
{
    if (source == "shrs")
        return byNameAndTicker(connection, "shares", name, ticker);
    if (source == "ncon")
        return byNameAndTicker(connection, "newconnect_shares", name, ticker);
    if (source == "inds")
        return byName(connection, "indices", name, true);
    if (source == "etf")
        return byName(connection, "etf", name, true);
    if (source == "futr")
        return byName(connection, "futures", name, true);
    return std::string();
}

} // namespace InstrumentIdLookup
} // namespace Dazorez
