// Writing the items of service replies: intraday rows of every kind, end-of-day rows and their
// corrections, corporate-action information and quotation changes.
//
// This is the hot path of every download (a reply may carry hundreds of thousands of items), so
// each kind's statements are built once and run with bound values; the connection keeps them
// prepared by text, so every item of a reply reuses the same prepared statements.

#include "controller/dataserver/QuotationDataServer.h"

#include "controller/InstrumentKind.h"
#include "controller/QuotationRecord.h"
#include "controller/SQLiteDbController.h"
#include "controller/SQLiteStatement.h"

#include <QXmlAttributes>

#include <cctype>
#include <string>
#include <vector>

namespace Dazorez {

namespace {

std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

// ----- Intraday rows -----

enum IntradayKindId {
    ShareIntraday,
    NcShareIntraday,
    IndexIntraday,
    FuturesIntraday,
    WorldIndexIntraday,
    EtfIntraday,
    CurrencyIntraday,
    AvgNbpIntraday,
    InvestmentFundIntraday,
    PensionFundIntraday,
};

struct IntradayKind {
    const char* operation;
    const char* table;
    const char* idColumn;
    const char* instrumentTable;
    std::vector<std::string> keys; // attribute and instrument column of the same name
    bool withTime;
    std::vector<std::string> columns;

    std::string rowLookup;
    std::string instrumentLookup;
    std::string update;
    std::string insert;
};

bool isTextColumn(const std::string& column)
{
    return column == "date" || column == "time" || column == "maturity_date";
}

IntradayKind intradayKind(const char* operation, const char* table, const char* idColumn,
                          const char* instrumentTable, std::vector<std::string> keys, std::vector<std::string> columns)
{
    IntradayKind k{operation, table, idColumn, instrumentTable, std::move(keys), false, std::move(columns), {}, {}, {}, {}};
    for (const std::string& column : k.columns)
        k.withTime = k.withTime || column == "time";

    std::vector<std::string> keyConditions;
    std::vector<std::string> instrumentConditions;
    for (const std::string& key : k.keys) {
        keyConditions.push_back("s." + key + " = ?");
        instrumentConditions.push_back(key + " = ?");
    }
    k.rowLookup = std::string("SELECT iq.id AS id, iq.date AS date") + (k.withTime ? ", iq.time AS time" : "") +
                  " FROM " + table + " AS iq JOIN " + instrumentTable + " AS s ON iq." + idColumn +
                  " = s.id WHERE " + joined(keyConditions, " AND ") + ";";
    k.instrumentLookup =
        std::string("SELECT id FROM ") + instrumentTable + " WHERE " + joined(instrumentConditions, " AND ") + ";";

    std::vector<std::string> assignments;
    std::vector<std::string> marks{"?"};
    for (const std::string& column : k.columns) {
        assignments.push_back(column + " = ?");
        marks.push_back("?");
    }
    k.update = std::string("UPDATE ") + table + " SET " + joined(assignments, ", ") + " WHERE id = ?;";
    k.insert = std::string("INSERT INTO ") + table + "( " + idColumn + ", " + joined(k.columns, ", ") +
               " ) VALUES( " + joined(marks, ", ") + " );";
    return k;
}

const std::vector<IntradayKind>& intradayKinds()
{
    static const std::vector<IntradayKind> kinds = [] {
        const std::vector<std::string> shares{"current_price", "net_change", "percentage_change", "volume", "turnover",
                                              "open", "high", "low", "date", "time"};
        const std::vector<std::string> prices{"current_price", "net_change", "percentage_change", "open", "high",
                                              "low", "date", "time"};
        std::vector<IntradayKind> k;
        k.push_back(intradayKind("storeShareIntradayQuotation", "shares_intraday_quotations", "idShare", "shares",
                                 {"name", "ticker"}, shares));
        k.push_back(intradayKind("storeNcShareIntradayQuotation", "newconnect_intraday_quotations", "idNCShare",
                                 "newconnect_shares", {"name", "ticker"}, shares));
        k.push_back(intradayKind("storeIndexIntradayQuotation", "indices_intraday_quotations", "idIndex", "indices",
                                 {"name"}, prices));
        std::vector<std::string> futures{"maturity_date"};
        futures.insert(futures.end(), prices.begin(), prices.end());
        k.push_back(intradayKind("storeFuturesIntradayQuotation", "futures_intraday_quotations", "idFuture", "futures",
                                 {"name"}, futures));
        k.push_back(intradayKind("storeWorldIndexIntradayQuotation", "world_indices_intraday_quotations", "idIndex",
                                 "world_indices", {"name"}, prices));
        k.push_back(intradayKind("storeEtfIntradayQuotation", "etf_intraday_quotations", "idEtf", "etf", {"name"},
                                 prices));
        k.push_back(intradayKind("storeCurrencyIntradayQuotation", "currency_intraday_quotations", "idCurrency",
                                 "currency", {"name"},
                                 {"bid_price", "bid_percentage_change", "ask_price", "ask_percentage_change", "date",
                                  "time"}));
        k.push_back(intradayKind("storeAvgNbpIntradayQuotation", "avg_nbp_intraday_quotations", "idAvgNbp", "avg_nbp",
                                 {"name"}, {"current_price", "percentage_change", "date"}));
        k.push_back(intradayKind("storeInvestmentFundIntradayQuotation", "investment_funds_intraday_quotations",
                                 "idFund", "investment_funds", {"db_id"},
                                 {"current_price", "percentage_change_1d", "percentage_change_7d",
                                  "percentage_change_1m", "percentage_change_3m", "percentage_change_12m",
                                  "percentage_change_24m", "date"}));
        k.push_back(intradayKind("storePensionFundIntradayQuotation", "pension_funds_intraday_quotations", "idFund",
                                 "pension_funds", {"name"},
                                 {"current_price", "percentage_change_1d", "percentage_change_7d",
                                  "percentage_change_1m", "percentage_change_3m", "percentage_change_12m",
                                  "percentage_change_beginning", "date"}));
        return k;
    }();
    return kinds;
}

// ----- End-of-day rows -----

enum EodKindId {
    ShareEod,
    NcShareEod,
    IndexEod,
    EtfEod,
    FuturesEod,
    ShareEodCorrection,
    NcShareEodCorrection,
    IndexEodCorrection,
};

struct EodKind {
    const char* operation;
    const char* table;
    const char* idColumn;
    // The instrument is found by these columns of its table, compared with these attributes.
    std::vector<std::pair<std::string, std::string>> keys;
    bool openint;

    // One statement tells both the instrument's id and whether it has a row of the item's date.
    std::string lookup;
    std::string insert;
    std::string update;

    // The same questions apart, for the stores inside a transaction that remember the answers.
    std::string instrumentLookup;
    std::string newestDate;
    std::string rowLookup;
};

EodKind eodKind(const char* operation, const char* table, const char* idColumn, const char* instrumentTable,
                std::vector<std::pair<std::string, std::string>> keys, bool openint)
{
    EodKind k{operation, table, idColumn, std::move(keys), openint, {}, {}, {}, {}, {}, {}};
    std::vector<std::string> conditions;
    for (const auto& key : k.keys)
        conditions.push_back("s." + key.first + " = ?");
    k.instrumentLookup = std::string("SELECT s.id AS id FROM ") + instrumentTable + " AS s WHERE " +
                         joined(conditions, " AND ") + " LIMIT 1;";
    // Texts sort after numbers, so the greatest date is a text whenever the instrument has one.
    k.newestDate = std::string("SELECT MAX(date) AS date, typeof(MAX(date)) AS type FROM ") + table + " WHERE " +
                   idColumn + " = ?;";
    k.rowLookup = std::string("SELECT id FROM ") + table + " WHERE " + idColumn + " = ? AND date = ? LIMIT 1;";
    k.lookup = std::string("SELECT s.id AS id, q.id AS row FROM ") + instrumentTable + " AS s LEFT JOIN " + table +
               " AS q ON q." + idColumn + " = s.id AND q.date = ? WHERE " + joined(conditions, " AND ") +
               " LIMIT 1;";
    k.insert = std::string("INSERT INTO ") + table + "( " + idColumn + ", date, open, high, low, close, volume" +
               (openint ? ", openint" : "") + " ) VALUES( ?, ?, ?, ?, ?, ?, ?" + (openint ? ", ?" : "") + " );";
    k.update = std::string("UPDATE ") + table + " SET open = ?, high = ?, low = ?, close = ?, volume = ?" +
               (openint ? ", openint = ?" : "") + " WHERE " + idColumn + " = ? AND date = ?;";
    return k;
}

const std::vector<EodKind>& eodKinds()
{
    static const std::vector<EodKind> kinds = [] {
        std::vector<EodKind> k;
        k.push_back(eodKind("storeShareEodQuotation", "shares_eod_quotations", "idShare", "shares",
                            {{"name", "name"}, {"ticker", "ticker"}}, false));
        k.push_back(eodKind("storeNcShareEodQuotation", "newconnect_eod_quotations", "idNCShare", "newconnect_shares",
                            {{"name", "name"}, {"ticker", "ticker"}}, false));
        // An index item carries the index's name in its ticker.
        k.push_back(eodKind("storeIndexEodQuotation", "indices_eod_quotations", "idIndex", "indices",
                            {{"name", "ticker"}}, false));
        k.push_back(eodKind("storeEtfEodQuotation", "etf_eod_quotations", "idEtf", "etf", {{"name", "name"}}, false));
        k.push_back(eodKind("storeFuturesEodQuotation", "futures_eod_quotations", "idFuture", "futures",
                            {{"name", "name"}}, true));
        k.push_back(eodKind("updateShareEodQuotation", "shares_eod_quotations", "idShare", "shares",
                            {{"ticker", "ticker"}}, false));
        k.push_back(eodKind("updateNcShareEodQuotation", "newconnect_eod_quotations", "idNCShare",
                            "newconnect_shares", {{"ticker", "ticker"}}, false));
        k.push_back(eodKind("updateIndexEodQuotation", "indices_eod_quotations", "idIndex", "indices",
                            {{"name", "ticker"}}, false));
        return k;
    }();
    return kinds;
}

} // namespace

// ----- Intraday -----

void QuotationDataServer::storeIntradayRecord(int kind, const QXmlAttributes& attributes)
{
    const IntradayKind& k = intradayKinds()[static_cast<std::size_t>(kind)];
    const QuotationRecord record(attributes);

    SqlParams values;
    values.reserve(k.columns.size() + 1);
    std::string recordDate;
    std::string recordTime;
    for (const std::string& column : k.columns) {
        std::string value = record.text(column.c_str());
        if (!isTextColumn(column) && !record.numberOrRefuse(k.operation, column.c_str(), value, true))
            return;
        if (column == "date")
            recordDate = value;
        else if (column == "time")
            recordTime = value;
        values.emplace_back(std::move(value));
    }
    SqlParams keys;
    for (const std::string& key : k.keys)
        keys.emplace_back(record.text(key.c_str()));

    const DataTablePtr rows = _Connection->query(__LINE__, k.rowLookup, keys);
    if (rows->size() > 0) {
        const DataRow& row = *rows->row(0);
        // A reply that overlaps the previous one, or comes late, must not move the row back in time.
        if (!recordReplacesRow(recordDate, recordTime, row["date"], row["time"], k.withTime))
            return;
        values.push_back(idParameter(row["id"]));
        _Connection->executeNoResult(__LINE__, k.update, values);
        return;
    }

    const DataTablePtr instrument = _Connection->query(__LINE__, k.instrumentLookup, keys);
    if (instrument->size() == 0)
        return;
    values.insert(values.begin(), idParameter((*instrument->row(0))["id"]));
    _Connection->executeNoResult(__LINE__, k.insert, values);
}

void QuotationDataServer::storeShareIntradayQuotation(const QXmlAttributes& attributes)
{
    storeIntradayRecord(ShareIntraday, attributes);
}

void QuotationDataServer::storeNcShareIntradayQuotation(const QXmlAttributes& attributes)
{
    storeIntradayRecord(NcShareIntraday, attributes);
}

void QuotationDataServer::storeIndexIntradayQuotation(const QXmlAttributes& attributes)
{
    storeIntradayRecord(IndexIntraday, attributes);
}

void QuotationDataServer::storeFuturesIntradayQuotation(const QXmlAttributes& attributes)
{
    storeIntradayRecord(FuturesIntraday, attributes);
}

void QuotationDataServer::storeWorldIndexIntradayQuotation(const QXmlAttributes& attributes)
{
    storeIntradayRecord(WorldIndexIntraday, attributes);
}

void QuotationDataServer::storeEtfIntradayQuotation(const QXmlAttributes& attributes)
{
    storeIntradayRecord(EtfIntraday, attributes);
}

void QuotationDataServer::storeCurrencyIntradayQuotation(const QXmlAttributes& attributes)
{
    storeIntradayRecord(CurrencyIntraday, attributes);
}

void QuotationDataServer::storeAvgNbpIntradayQuotation(const QXmlAttributes& attributes)
{
    storeIntradayRecord(AvgNbpIntraday, attributes);
}

void QuotationDataServer::storeInvestmentFundIntradayQuotation(const QXmlAttributes& attributes)
{
    storeIntradayRecord(InvestmentFundIntraday, attributes);
}

void QuotationDataServer::storePensionFundIntradayQuotation(const QXmlAttributes& attributes)
{
    storeIntradayRecord(PensionFundIntraday, attributes);
}

void QuotationDataServer::clearIntradayQuotations(const QXmlAttributes& attributes)
{
    const std::string source = QuotationRecord(attributes).text("source");
    const InstrumentKind* kind = InstrumentKind::fromAnySource(source);
    if (kind && kind->intradayClearedByFix())
        _Connection->query(__LINE__, "DELETE FROM " + kind->intradayTable());
}

// ----- End of day -----

void QuotationDataServer::storeEodRecord(int kind, const QuotationRecord& record, bool correction)
{
    const EodKind& k = eodKinds()[static_cast<std::size_t>(kind)];

    // The values are read where the record holds them as UTF-8 (a row read from the reply's
    // bytes); only the other forms of a record are copied into storage. They are asked for in the
    // order the replies write them: the instrument, the date, then the bar.
    static constexpr std::string_view barFields[] = {"open", "high", "low", "close", "volume", "openint"};
    const std::size_t fieldCount = k.openint ? 6 : 5;
    std::string storage[9];
    std::string_view keyValues[2]; // an instrument is found by one or two columns
    for (std::size_t i = 0; i < k.keys.size(); ++i)
        keyValues[i] = record.view(k.keys[i].second, storage[7 + i]);
    const std::string_view date = record.view(std::string_view("date", 4), storage[6]);
    std::string_view bar[6];
    for (std::size_t i = 0; i < fieldCount; ++i) {
        bar[i] = record.view(barFields[i], storage[i]);
        if (!record.numberOrRefuse(k.operation, barFields[i].data(), bar[i], true))
            return;
    }

    SqlValue id;
    bool dateHasRow = false;
    if (transactionOwnedByThisThread()) {
        EodStoreLast& last = _EodStoreLast;
        bool sameInstrument = last.entry && last.kind == kind;
        for (std::size_t i = 0; sameInstrument && i < k.keys.size(); ++i)
            sameInstrument = last.keys[i] == keyValues[i];
        if (!sameInstrument) {
            std::string cacheKey(1, static_cast<char>('0' + kind));
            for (std::size_t i = 0; i < k.keys.size(); ++i) {
                cacheKey += std::to_string(keyValues[i].size());
                cacheKey += ':';
                cacheKey += keyValues[i];
            }
            auto entry = _EodStoreCache.find(cacheKey);
            if (entry == _EodStoreCache.end()) {
                SqlParams keys;
                for (std::size_t i = 0; i < k.keys.size(); ++i)
                    keys.emplace_back(std::string(keyValues[i]));
                const DataTablePtr instrument = _Connection->query(__LINE__, k.instrumentLookup, keys);
                EodStoreEntry learnt;
                if (instrument->size() > 0) {
                    learnt.id = (*instrument->row(0))["id"];
                    learnt.idValue = idParameter(learnt.id);
                    const DataTablePtr newest = _Connection->query(__LINE__, k.newestDate, {learnt.idValue});
                    const std::string type = (*newest->row(0))["type"];
                    learnt.newestKnown = type != "blob";
                    learnt.hasTextDate = type == "text";
                    if (learnt.hasTextDate)
                        learnt.newestTextDate = (*newest->row(0))["date"];
                }
                entry = _EodStoreCache.emplace(std::move(cacheKey), std::move(learnt)).first;
            }
            last.entry = &entry->second;
            last.kind = kind;
            for (std::size_t i = 0; i < k.keys.size(); ++i)
                last.keys[i].assign(keyValues[i].data(), keyValues[i].size());
        }
        EodStoreEntry& known = *last.entry;
        if (known.id.empty())
            return;
        // A date text that the column keeps as text (one that reads as a number is stored as a
        // number) equals only a stored text, so a date after the newest stored text has no row.
        const bool textDate = !isNumberText(date);
        const bool afterNewest = textDate && (!known.hasTextDate || date > known.newestTextDate);
        if (known.newestKnown && afterNewest) {
            dateHasRow = false;
        } else {
            dateHasRow = _Connection->query(__LINE__, k.rowLookup, {known.idValue, std::string(date)})->size() > 0;
        }
        if (!dateHasRow) {
            if (correction)
                return;
            // The new bar goes in through the kind's own insert, its values bound where they lie.
            if (_EodInserts.size() <= static_cast<std::size_t>(kind))
                _EodInserts.resize(static_cast<std::size_t>(kind) + 1);
            std::unique_ptr<SQLiteStatement>& insert = _EodInserts[static_cast<std::size_t>(kind)];
            if (!insert)
                insert = std::make_unique<SQLiteStatement>(*_Connection, __LINE__, k.insert);
            insert->bind(1, known.idValue).bindView(2, date);
            for (std::size_t i = 0; i < fieldCount; ++i)
                insert->bindView(static_cast<int>(i) + 3, bar[i]);
            insert->runToRebind();
            if (afterNewest) {
                known.hasTextDate = true;
                known.newestTextDate = date;
            }
            return;
        }
        id = known.idValue;
    } else {
        SqlParams lookup;
        lookup.reserve(k.keys.size() + 1);
        lookup.emplace_back(std::string(date));
        for (std::size_t i = 0; i < k.keys.size(); ++i)
            lookup.emplace_back(std::string(keyValues[i]));
        const DataTablePtr found = _Connection->query(__LINE__, k.lookup, lookup);
        if (found->size() == 0)
            return;
        const DataRow& row = *found->row(0);
        id = idParameter(row["id"]);
        dateHasRow = row["row"] != "NULL";
    }

    SqlParams values;
    values.reserve(fieldCount + 2);
    if (!dateHasRow) {
        if (correction)
            return;
        values.push_back(std::move(id));
        values.emplace_back(std::string(date));
        for (std::size_t i = 0; i < fieldCount; ++i)
            values.emplace_back(std::string(bar[i]));
        _Connection->executeNoResult(__LINE__, k.insert, values);
        return;
    }
    // The bar of that date is overwritten as numbers: an empty value has no number to write.
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (!record.numberOrRefuse(k.operation, barFields[i].data(), bar[i], false))
            return;
        values.emplace_back(std::string(bar[i]));
    }
    values.push_back(std::move(id));
    values.emplace_back(std::string(date));
    _Connection->executeNoResult(__LINE__, k.update, values);
}

void QuotationDataServer::storeShareEodQuotation(const QXmlAttributes& attributes)
{
    storeEodRecord(ShareEod, QuotationRecord(attributes), false);
}

void QuotationDataServer::storeNcShareEodQuotation(const QXmlAttributes& attributes)
{
    storeEodRecord(NcShareEod, QuotationRecord(attributes), false);
}

void QuotationDataServer::storeIndexEodQuotation(const QXmlAttributes& attributes)
{
    storeEodRecord(IndexEod, QuotationRecord(attributes), false);
}

void QuotationDataServer::storeEtfEodQuotation(const QXmlAttributes& attributes)
{
    storeEodRecord(EtfEod, QuotationRecord(attributes), false);
}

void QuotationDataServer::storeFuturesEodQuotation(const QXmlAttributes& attributes)
{
    storeEodRecord(FuturesEod, QuotationRecord(attributes), false);
}

void QuotationDataServer::updateShareEodQuotation(const QXmlAttributes& attributes)
{
    storeEodRecord(ShareEodCorrection, QuotationRecord(attributes), true);
}

void QuotationDataServer::updateNcShareEodQuotation(const QXmlAttributes& attributes)
{
    storeEodRecord(NcShareEodCorrection, QuotationRecord(attributes), true);
}

void QuotationDataServer::updateIndexEodQuotation(const QXmlAttributes& attributes)
{
    storeEodRecord(IndexEodCorrection, QuotationRecord(attributes), true);
}

void QuotationDataServer::storeShareEodQuotation(const QuotationRecord& record)
{
    storeEodRecord(ShareEod, record, false);
}

void QuotationDataServer::storeNcShareEodQuotation(const QuotationRecord& record)
{
    storeEodRecord(NcShareEod, record, false);
}

void QuotationDataServer::storeIndexEodQuotation(const QuotationRecord& record)
{
    storeEodRecord(IndexEod, record, false);
}

void QuotationDataServer::storeEtfEodQuotation(const QuotationRecord& record)
{
    storeEodRecord(EtfEod, record, false);
}

void QuotationDataServer::storeFuturesEodQuotation(const QuotationRecord& record)
{
    storeEodRecord(FuturesEod, record, false);
}

void QuotationDataServer::updateShareEodQuotation(const QuotationRecord& record)
{
    storeEodRecord(ShareEodCorrection, record, true);
}

void QuotationDataServer::updateNcShareEodQuotation(const QuotationRecord& record)
{
    storeEodRecord(NcShareEodCorrection, record, true);
}

void QuotationDataServer::updateIndexEodQuotation(const QuotationRecord& record)
{
    storeEodRecord(IndexEodCorrection, record, true);
}

void QuotationDataServer::deleteEodQuotations(const std::string& name, const std::string& ticker,
                                              const std::string& source)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (!kind)
        return;
    const std::string statement = "DELETE FROM " + kind->eodTable() + " WHERE " + kind->idColumn() + " = ";
    // Archived instruments included: their history is downloaded again too.
    const std::string id = quotationInstrumentId(source, name, ticker, true);
    if (id.empty())
        failMissingInstrument(__LINE__, statement);
    _Connection->query(__LINE__, statement + "?", {idParameter(id)});
}

// ----- Corporate actions and quotation changes -----

namespace {

void insertInformation(SQLiteDbController& connection, int line, const QXmlAttributes& attributes,
                       const char* operation, const std::string& statement, const std::vector<const char*>& columns,
                       const char* numericColumn)
{
    const QuotationRecord record(attributes);
    SqlParams values;
    values.reserve(columns.size());
    for (const char* column : columns) {
        std::string value = record.text(column);
        if (numericColumn && std::string(column) == numericColumn &&
            !record.numberOrRefuse(operation, column, value, true))
            return;
        values.emplace_back(std::move(value));
    }
    connection.executeNoResult(line, statement, values);
}

} // namespace

void QuotationDataServer::storeDividendInformation(const QXmlAttributes& attributes)
{
    insertInformation(*_Connection, __LINE__, attributes, "storeDividendInformation",
                      "INSERT INTO dividend_information( name, amount, in_dividend_date, dividend_pay_out_date, "
                      "agm_date ) VALUES( ?, ?, ?, ?, ? )",
                      {"name", "amount", "in_dividend_date", "dividend_pay_out_date", "agm_date"}, "amount");
}

void QuotationDataServer::storeSplitInformation(const QXmlAttributes& attributes)
{
    insertInformation(*_Connection, __LINE__, attributes, "storeSplitInformation",
                      "INSERT INTO split_information( name, date, ratio ) VALUES( ?, ?, ? )", {"name", "date", "ratio"},
                      nullptr);
}

void QuotationDataServer::storeIssuanceInformation(const QXmlAttributes& attributes)
{
    insertInformation(*_Connection, __LINE__, attributes, "storeIssuanceInformation",
                      "INSERT INTO issuance_information( name, right_issue_date, ratio, price, quotation_date, "
                      "subscription_date, allotment_date, notes ) VALUES( ?, ?, ?, ?, ?, ?, ?, ? )",
                      {"name", "right_issue_date", "ratio", "price", "quotation_date", "subscription_date",
                       "allotment_date", "notes"},
                      nullptr);
}

void QuotationDataServer::storeCallInformation(const QXmlAttributes& attributes)
{
    insertInformation(*_Connection, __LINE__, attributes, "storeCallInformation",
                      "INSERT INTO call_information( name, price, share_amount, payment_date, subscription_date, "
                      "notes ) VALUES( ?, ?, ?, ?, ?, ? )",
                      {"name", "price", "share_amount", "payment_date", "subscription_date", "notes"}, nullptr);
}

void QuotationDataServer::clearDividendInformation()
{
    _Connection->query(__LINE__, "DELETE FROM dividend_information;");
}

void QuotationDataServer::clearSplitInformation()
{
    _Connection->query(__LINE__, "DELETE FROM split_information;");
}

void QuotationDataServer::clearIssuanceInformation()
{
    _Connection->query(__LINE__, "DELETE FROM issuance_information;");
}

void QuotationDataServer::clearCallInformation()
{
    _Connection->query(__LINE__, "DELETE FROM call_information;");
}

void QuotationDataServer::storeQuotationsChange(const QXmlAttributes& attributes)
{
    const QuotationRecord record(attributes);
    const std::string source = record.text("source");
    const std::string id = quotationInstrumentId(source, record.text("name"), record.text("ticker"), false);
    if (id.empty())
        return;
    const std::string type = record.text("type");
    const std::string value = record.text("value");
    const std::string date = record.text("date");
    const std::string operation = record.text("operation");

    const DataTablePtr found = _Connection->query(
        __LINE__, "SELECT * FROM quotations_changes WHERE idShare = ? AND source = ? AND type = ? AND date = ?",
        {idParameter(id), source, type, date});
    if (operation == "add" && found->size() == 0) {
        if (!record.numberOrRefuse("storeQuotationsChange", "value", value, false))
            return;
        _Connection->query(__LINE__,
                           "INSERT INTO quotations_changes( idShare, source, type, value, date ) VALUES( ?, ?, ?, ?, ? )",
                           {idParameter(id), source, type, value, date});
    } else if (operation == "remove" && found->size() > 0) {
        _Connection->query(__LINE__, "DELETE FROM quotations_changes WHERE id = ?", {idParameter((*found->row(0))["id"])});
    }
}

} // namespace Dazorez
