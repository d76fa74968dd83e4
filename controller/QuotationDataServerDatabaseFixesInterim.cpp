// The database fixes of the services as far as the downloader needs them, until the data server's
// own database-fix area replaces this file: the fix list applied item by item with bound values,
// the pending fixes, and the built-in correction. remove_stock and the move of move_stock wait for
// the instrument merge operations; move_stock records its rename-list row already.

#include "controller/QuotationDataServer.h"

#include "controller/QuotationRecord.h"
#include "controller/SQLiteDbController.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"

#include <QXmlAttributes>

#include <stdexcept>

namespace Dazorez {

namespace {

struct EodTable
{
    const char* source;
    const char* table;
    const char* idColumn;
};

const EodTable EodTables[] = {
    {"shrs", "shares_eod_quotations", "idShare"},
    {"ncon", "newconnect_eod_quotations", "idNcShare"},
    {"inds", "indices_eod_quotations", "idIndex"},
    {"etf", "etf_eod_quotations", "idEtf"},
    {"futr", "futures_eod_quotations", "idFuture"},
};

const EodTable* eodTable(const std::string& source)
{
    for (const EodTable& table : EodTables) {
        if (source == table.source)
            return &table;
    }
    return nullptr;
}

std::string attribute(const QXmlAttributes& item, const char* name)
{
    return item.value(QLatin1String(name)).toUtf8().toStdString();
}

bool hasAttribute(const QXmlAttributes& item, const char* name)
{
    return item.index(QLatin1String(name)) >= 0;
}

} // namespace

void QuotationDataServer::applyDatabaseFix(const QXmlAttributes& item)
{
    try {
        const std::string fixType = attribute(item, "fix_type");
        const std::string source = attribute(item, "source");
        const EodTable* table = eodTable(source);

        // The end-date condition: delete only while the kind's newest stored day is the fix's end.
        const auto endIsStale = [&]() {
            if (!table || attribute(item, "condition") != "if_end_is_last")
                return false;
            std::string latest;
            if (source == "shrs")
                latest = getLatestShareEodDate();
            else if (source == "ncon")
                latest = getLatestNcShareEodDate();
            else if (source == "inds")
                latest = getLatestIndexEodDate();
            else if (source == "etf")
                latest = getLatestEtfEodDate();
            else
                latest = getLatestFuturesEodDate();
            return latest != attribute(item, "end_date");
        };
        const auto dateRange = [&](std::string& sql, SqlParams& params, bool first) {
            for (const char* bound : {"start_date", "end_date"}) {
                if (!hasAttribute(item, bound))
                    continue;
                sql += first ? "" : " AND ";
                sql += bound[0] == 's' ? "date >= ?" : "date <= ?";
                params.push_back(attribute(item, bound));
                first = false;
            }
            return !first;
        };
        const auto instrumentId = [&](const std::string& name) -> std::string {
            if (source == "shrs")
                return getShareIdByName(name, true);
            if (source == "ncon")
                return getNcShareIdByName(name, true);
            if (source == "inds")
                return getIndexId(name);
            if (source == "etf")
                return getEtfId(name);
            if (source == "futr")
                return getFutureId(name, true);
            return std::string();
        };

        if (fixType == "remove_eod_entry_for_range") {
            const std::string id = instrumentId(attribute(item, "name"));
            if (table && !id.empty() && !endIsStale()) {
                std::string sql = std::string("DELETE FROM ") + table->table + " WHERE " + table->idColumn + " = ?";
                SqlParams params{idParameter(id)};
                dateRange(sql, params, false);
                _Connection->query(__LINE__, sql + ";", params);
            }
        } else if (fixType == "remove_all_eod_entry_for_range") {
            if (table && !endIsStale()) {
                std::string sql = std::string("DELETE FROM ") + table->table + " WHERE ";
                SqlParams params;
                // Without a date range the fix would empty the whole table: refused, not applied.
                if (!dateRange(sql, params, true))
                    throw std::runtime_error("remove_all_eod_entry_for_range without dates");
                _Connection->query(__LINE__, sql + ";", params);
            }
        } else if (fixType == "update_all_eod_entry_for_range") {
            addDatabaseFix(item);
        } else if (fixType == "update_eod_entry") {
            if (table && (source == "shrs" || source == "ncon" || source == "inds")) {
                std::string sql = std::string("UPDATE ") + table->table + " SET ";
                SqlParams params;
                bool first = true;
                for (const char* column : {"open", "high", "low", "close"}) {
                    if (!hasAttribute(item, column))
                        continue;
                    const std::string value = attribute(item, column);
                    if (!isNumberText(value))
                        throw std::runtime_error(std::string("update_eod_entry: ") + column + " is not a number");
                    sql += std::string(first ? "" : ", ") + column + " = ?";
                    params.push_back(value);
                    first = false;
                }
                const std::string id = instrumentId(attribute(item, "name"));
                if (!first && !id.empty()) {
                    sql += std::string(" WHERE date = ? AND ") + table->idColumn + " = ?;";
                    params.push_back(attribute(item, "date"));
                    params.push_back(idParameter(id));
                    _Connection->query(__LINE__, sql, params);
                }
            }
        } else if (fixType == "move_stock") {
            _Connection->query(__LINE__,
                               "INSERT INTO rename_list( name, ticker, source, dest_name, dest_ticker, dest_source ) "
                               "VALUES( ?, ?, ?, ?, ?, ? );",
                               {attribute(item, "name"), attribute(item, "ticker"), source, attribute(item, "dest_name"),
                                attribute(item, "dest_ticker"), attribute(item, "dest_source")});
        } else if (fixType == "clear_int_quotations") {
            clearIntradayQuotations(item);
        } else if (fixType == "remove_subfilter") {
            deleteSubfilter(attribute(item, "name"), source);
        } else if (fixType != "remove_stock") {
            return; // unknown kinds are not counted
        }

        const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
        options->set("db_fix_number", attribute(item, "id"));
        options->save("db_fix_number");
    } catch (const std::exception& e) {
        LogManager::instance()->addEntry(e.what(), LogManager::GeneralEntry);
        LogManager::instance()->log(e.what());
    }
}

void QuotationDataServer::addDatabaseFix(const QXmlAttributes& item)
{
    DatabaseFix fix;
    fix.fixType = attribute(item, "fix_type");
    for (int i = 0; i < item.count(); ++i) {
        const std::string name = item.qName(i).toUtf8().toStdString();
        if (name != "id" && name != "fix_type")
            fix.fixAttributes[name] = item.value(i).toUtf8().toStdString();
    }
    std::lock_guard<std::mutex> lock(_DatabaseFixesMutex);
    _DatabaseFixes.push_back(std::move(fix));
}

std::vector<QuotationDataServer::DatabaseFix> QuotationDataServer::databaseFixes()
{
    std::lock_guard<std::mutex> lock(_DatabaseFixesMutex);
    return _DatabaseFixes;
}

void QuotationDataServer::clearDatabaseFixes()
{
    std::lock_guard<std::mutex> lock(_DatabaseFixesMutex);
    _DatabaseFixes.clear();
}

void QuotationDataServer::fixSharesEodAfterDate()
{
    const DataTablePtr shares = _Connection->query(__LINE__, "SELECT id FROM shares ORDER BY id ASC;");
    for (int i = 0; i < shares->size(); ++i) {
        const std::string id = (*shares->row(i))["id"];
        const DataTablePtr dates = _Connection->query(
            __LINE__,
            "SELECT date FROM shares_eod_quotations WHERE idShare = ? AND date <= '2011-03-04' ORDER BY date DESC LIMIT 2;",
            {idParameter(id)});
        const bool cut = dates->size() == 1 || (dates->size() == 2 && (*dates->row(1))["date"] != "2011-03-03");
        if (cut)
            _Connection->query(__LINE__, "DELETE FROM shares_eod_quotations WHERE date >= '2011-03-04' AND idShare = ?;",
                               {idParameter(id)});
    }
}

} // namespace Dazorez
