#include "controller/dataserver/QuotationDataServer.h"

#include "controller/InstrumentKind.h"
#include "controller/SQLiteDbController.h"
#include "model/DataTableCompact.h"
#include "model/QuotationData.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Assertion.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <stdexcept>

// End-of-day series of one instrument, today's bar from the intraday row, weekly and monthly
// compression and the QuotationData caches built on them.
//
// Every series operation that touches a cache, or a cached table, holds _SeriesMutex: the GUI
// thread refreshes today's bar in place while the searches' workers read the same tables.
// The mutex is recursive because the loaders call the series, count and refresh operations,
// which are public on their own too.

namespace Dazorez {

namespace {

// The series' operations take the kind as an InstrumentKind::Id, which also indexes the per-kind
// caches.
InstrumentKind kindOf(int kind)
{
    return InstrumentKind::of(static_cast<InstrumentKind::Id>(kind));
}

const char* const kUnknownInstrument = "This error never occure.";

const std::string& cell(const DataRow& row, const char* column)
{
    return row[std::string(column)];
}

boost::gregorian::date readDate(const std::string& text)
{
    return boost::gregorian::from_simple_string(text);
}

long long readId(const std::string& id)
{
    return boost::lexical_cast<long long>(id);
}

// A query's first row through the const view: the writable access would add a missing column.
const DataRow& firstRow(const DataTablePtr& table)
{
    return *static_cast<const DataTable&>(*table).row(0);
}

const std::string& firstCell(const DataTablePtr& table, const char* column)
{
    return cell(firstRow(table), column);
}

// The end-of-day bars stored for the instrument, today's bar not counted.
int storedBarCount(SQLiteDbController& connection, int line, const InstrumentKind& k, long long id)
{
    const DataTablePtr count = connection.query(
        line, std::string("SELECT COUNT(*) as count FROM ") + k.eodTable() + " WHERE " + k.idColumn() + " = ?;", {id});
    return boost::lexical_cast<int>(firstCell(count, "count"));
}

// The bar of the current session: the intraday row's texts under the series' column names.
// Written through set(): the series' table may be compact, whose rows take values that way.
void writeTodayBar(DataRow& bar, const DataRow& intraday, bool openint)
{
    bar.set("date", cell(intraday, "date"));
    bar.set("open", cell(intraday, "open"));
    bar.set("low", cell(intraday, "low"));
    bar.set("high", cell(intraday, "high"));
    bar.set("close", cell(intraday, "current_price"));
    bar.set("volume", cell(intraday, "volume"));
    if (openint)
        bar.set("openint", cell(intraday, "openint"));
}

void appendTodayBar(DataTable& table, const DataRow& intraday, bool openint)
{
    writeTodayBar(*table.addRow(), intraday, openint);
}

std::string formatPrice(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

// Weeks by ISO 8601 number, months by number; the year is deliberately not part of the key.
int periodKey(const boost::gregorian::date& day, int interval)
{
    return interval == QuotationData::Weekly ? static_cast<int>(day.week_number())
                                             : static_cast<int>(day.month().as_number());
}

bool isCompressed(int interval)
{
    return interval == QuotationData::Weekly || interval == QuotationData::Monthly;
}

const char* const kSource = "controller/QuotationDataServerSeries.cpp";

// A series' columns to select (each "column" or "column AS name"), without the instrument's id
// column when the kind's list holds it (as "idColumn" or "idColumn AS name"): its position in the
// list and its name in the table then, else idPosition -1 and every column selected.
struct SeriesSelect {
    std::vector<std::string> columns;
    int idPosition = -1;
    std::string idName;
};

SeriesSelect seriesSelect(const InstrumentKind& k)
{
    const std::string& all = k.seriesColumns();
    const std::string& idColumn = k.idColumn();
    SeriesSelect select;
    std::size_t begin = 0;
    for (int position = 0; begin <= all.size(); ++position) {
        const std::size_t comma = all.find(", ", begin);
        const std::size_t end = comma == std::string::npos ? all.size() : comma;
        std::string item = all.substr(begin, end - begin);
        std::string name;
        if (select.idPosition < 0) {
            if (item == idColumn)
                name = item;
            else if (item.compare(0, idColumn.size() + 4, idColumn + " AS ") == 0)
                name = item.substr(idColumn.size() + 4);
        }
        if (!name.empty()) {
            select.idPosition = position;
            select.idName = name;
        } else {
            select.columns.push_back(std::move(item));
        }
        if (comma == std::string::npos)
            break;
        begin = comma + 2;
    }
    return select;
}

} // namespace

// ----- split adjustment of the series -----

namespace {

// The series read their corporate actions through the program's data server; a scoped server
// (tests, the benchmark) takes over while it lives.
std::mutex changesServerMutex;
QuotationDataServer* changesServer = nullptr;

} // namespace

void QuotationDataServer::installQuotationsChangesReader()
{
    {
        std::lock_guard<std::mutex> lock(changesServerMutex);
        changesServer = this;
    }
    QuotationData::setQuotationsChangesReader(
        [](const std::string& name, const std::string& ticker, const std::string& source) {
            std::lock_guard<std::mutex> lock(changesServerMutex);
            return changesServer ? changesServer->getQuotationsChanges(name, ticker, source) : DataTablePtr();
        });
}

void QuotationDataServer::uninstallQuotationsChangesReader()
{
    std::lock_guard<std::mutex> lock(changesServerMutex);
    if (changesServer == this)
        changesServer = nullptr;
}

std::unique_lock<std::recursive_mutex> QuotationDataServer::lockQuotationSeries()
{
    return std::unique_lock<std::recursive_mutex>(_SeriesMutex);
}

// ----- instrument look-up and today's bar -----

DataTablePtr QuotationDataServer::seriesInstrumentRow(int line, int kind, const std::string& name,
                                                      const std::string& ticker, bool byTicker, bool countBars)
{
    const InstrumentKind k = kindOf(kind);
    const std::string bars = countBars ? std::string(", (SELECT COUNT(*) FROM ") + k.eodTable() + " AS e WHERE e."
                                             + k.idColumn() + " = i.id) AS bars"
                                       : std::string();
    const std::string head = std::string("SELECT i.id AS id, i.is_archived AS is_archived") + bars + " FROM " + k.table()
                             + " AS i WHERE i.name = ?";
    DataTablePtr row = byTicker ? _Connection->query(line, head + " AND i.ticker = ?;", {name, ticker})
                                : _Connection->query(line, head + ";", {name});
    if (row->size() == 0)
        throw std::runtime_error(kUnknownInstrument);
    return row;
}

bool QuotationDataServer::todayBarDue(int kind, const std::string& id, DataTablePtr* intradayRow)
{
    const InstrumentKind k = kindOf(kind);
    const long long instrument = readId(id);
    const DataTablePtr newest = _Connection->query(
        __LINE__, std::string("SELECT date FROM ") + k.eodTable() + " WHERE " + k.idColumn() + " = ? ORDER BY date DESC LIMIT 1;",
        {instrument});
    const DataTablePtr intraday = _Connection->query(
        __LINE__, std::string("SELECT * FROM ") + k.intradayTable() + " WHERE " + k.idColumn() + " = ?;", {instrument});
    if (newest->size() == 0 || intraday->size() == 0)
        return false;
    const DataTable& newestRows = *newest;
    const DataTable& intradayRows = *intraday;
    const boost::gregorian::date lastStored = readDate(cell(*newestRows.row(0), "date"));
    const boost::gregorian::date session = readDate(cell(*intradayRows.row(0), "date"));
    if ((session - lastStored).days() < 1)
        return false;
    if (intradayRow)
        *intradayRow = intraday;
    return true;
}

// ----- end-of-day series with a one-entry cache -----

DataTablePtr QuotationDataServer::eodSeries(int kind, const std::string& name, const std::string& ticker,
                                            bool withIntraday)
{
    std::lock_guard<std::recursive_mutex> lock(_SeriesMutex);
    const InstrumentKind k = kindOf(kind);
    EodSeriesCache& cache = _EodSeriesCaches[kind];

    const bool cached = cache.table && !name.empty() && name == cache.name && (!k.hasTicker() || ticker == cache.ticker);
    // Shares and NewConnect shares are told apart by name and ticker, on a repeated request as
    // on the first: two shares may bear one name. The table kept for this instrument stands while
    // it holds as many bars as the database, counted with the look-up. A series read for the first
    // time is not counted: counting walks the same index as the read, which costs more than
    // reading into the connection's scratch table and copying the rows out at their size.
    const DataTablePtr instrument = seriesInstrumentRow(__LINE__, kind, name, ticker, k.hasTicker(), cached);
    const DataRow& found = firstRow(instrument);
    const std::string id = cell(found, "id");
    const bool archived = cell(found, "is_archived") == "TRUE";

    DataTablePtr intraday;
    const bool barDue = withIntraday && !archived && todayBarDue(kind, id, &intraday);

    int bars = 0;
    if (cached) {
        bars = boost::lexical_cast<int>(cell(found, "bars"));
        if (barDue)
            ++bars;
        if (cache.table->size() == bars)
            return cache.table;
    }

    // Compact: a cached series holds thousands of bars, and its prices are taken as the numbers
    // the database holds instead of being read back from their texts. The instrument's id column
    // holds the id looked up above in every row: the read puts it in rather than reading it.
    const long long instrumentId = readId(id);
    const SeriesSelect select = seriesSelect(k);
    const SQLiteDbController::FixedColumn fixed{select.idPosition, select.idName, instrumentId};
    DataTablePtr table = _Connection->queryCompactCells(
        __LINE__, select.columns, std::string(" FROM ") + k.eodTable() + " WHERE " + k.idColumn() + " = ? ORDER BY date ASC;",
        {instrumentId}, bars, select.idPosition >= 0 ? &fixed : nullptr);
    if (barDue) {
        appendTodayBar(*table, firstRow(intraday), k.hasOpenInterest());
        // The read left the table at its size, and one more bar doubled its room.
        if (auto* compact = dynamic_cast<DataTableCompact*>(table.get()))
            compact->shrink();
    }
    // The name is recorded only together with a loaded table, so it never stands beside a table
    // of another instrument.
    cache.name = name;
    cache.ticker = ticker;
    cache.table = table;
    return table;
}

DataTablePtr QuotationDataServer::getEodShareQuotations(const std::string& name, const std::string& ticker,
                                                        bool withIntraday)
{
    return eodSeries(InstrumentKind::Shares, name, ticker, withIntraday);
}

DataTablePtr QuotationDataServer::getEodNcShareQuotations(const std::string& name, const std::string& ticker,
                                                          bool withIntraday)
{
    return eodSeries(InstrumentKind::NcShares, name, ticker, withIntraday);
}

DataTablePtr QuotationDataServer::getEodIndexQuotations(const std::string& name, bool withIntraday)
{
    return eodSeries(InstrumentKind::Indices, name, std::string(), withIntraday);
}

DataTablePtr QuotationDataServer::getEodEtfQuotations(const std::string& name, bool withIntraday)
{
    return eodSeries(InstrumentKind::Etfs, name, std::string(), withIntraday);
}

DataTablePtr QuotationDataServer::getEodFutureQuotations(const std::string& name, bool withIntraday)
{
    return eodSeries(InstrumentKind::Futures, name, std::string(), withIntraday);
}

// ----- filtered series and bar counts -----

DataTablePtr QuotationDataServer::eodSeriesWhere(int kind, const std::string& name, const std::string& ticker,
                                                 bool withIntraday, const std::string& condition)
{
    const InstrumentKind k = kindOf(kind);
    const DataTablePtr instrument = seriesInstrumentRow(__LINE__, kind, name, ticker, k.hasTicker());
    const DataRow& found = firstRow(instrument);
    const std::string id = cell(found, "id");
    const bool archived = cell(found, "is_archived") == "TRUE";

    DataTablePtr intraday;
    const bool barDue = withIntraday && !archived && todayBarDue(kind, id, &intraday);
    // The condition is SQL that the search tab builds from two dates; it cannot be bound.
    DataTablePtr table = _Connection->query(__LINE__,
                                            std::string("SELECT ") + k.seriesColumns() + " FROM " + k.eodTable() + " WHERE "
                                                + k.idColumn() + " = ? AND " + condition + " ORDER BY date ASC;",
                                            {readId(id)});
    if (barDue)
        appendTodayBar(*table, firstRow(intraday), k.hasOpenInterest());
    return table;
}

DataTablePtr QuotationDataServer::getEodShareQuotationsWhere(const std::string& name, const std::string& ticker,
                                                             bool withIntraday, const std::string& condition)
{
    return eodSeriesWhere(InstrumentKind::Shares, name, ticker, withIntraday, condition);
}

DataTablePtr QuotationDataServer::getEodNcShareQuotationsWhere(const std::string& name, const std::string& ticker,
                                                               bool withIntraday, const std::string& condition)
{
    return eodSeriesWhere(InstrumentKind::NcShares, name, ticker, withIntraday, condition);
}

DataTablePtr QuotationDataServer::getEodFutureQuotationsWhere(const std::string& name, bool withIntraday,
                                                              const std::string& condition)
{
    return eodSeriesWhere(InstrumentKind::Futures, name, std::string(), withIntraday, condition);
}

int QuotationDataServer::eodBarCount(int kind, const std::string& name, const std::string& ticker, bool withIntraday)
{
    const InstrumentKind k = kindOf(kind);
    const std::string head = std::string("SELECT id FROM ") + k.table() + " WHERE name = ?";
    DataTablePtr instrument;
    if (k.hasTicker()) {
        const bool byTicker = !ticker.empty();
        const std::string statement = byTicker ? head + " AND ticker = ?;" : head + ";";
        instrument = byTicker ? _Connection->query(__LINE__, statement, {name, ticker})
                              : _Connection->query(__LINE__, statement, {name});
        if (instrument->size() == 0)
            failMissingInstrument(__LINE__, statement); // as a rejected statement, as it always did
    } else {
        instrument = _Connection->query(__LINE__, head + ";", {name});
        if (instrument->size() == 0)
            throw std::runtime_error(kUnknownInstrument);
    }
    const std::string id = firstCell(instrument, "id");
    int bars = storedBarCount(*_Connection, __LINE__, k, readId(id));
    if (withIntraday && bars != 0 && todayBarDue(kind, id, nullptr))
        ++bars;
    return bars;
}

int QuotationDataServer::getEodShareQuotationCount(const std::string& name, const std::string& ticker, bool withIntraday)
{
    return eodBarCount(InstrumentKind::Shares, name, ticker, withIntraday);
}

int QuotationDataServer::getEodIndexQuotationCount(const std::string& name, bool withIntraday)
{
    return eodBarCount(InstrumentKind::Indices, name, std::string(), withIntraday);
}

int QuotationDataServer::getEodNcShareQuotationCount(const std::string& name, const std::string& ticker,
                                                     bool withIntraday)
{
    return eodBarCount(InstrumentKind::NcShares, name, ticker, withIntraday);
}

int QuotationDataServer::getEodEtfQuotationCount(const std::string& name, bool withIntraday)
{
    return eodBarCount(InstrumentKind::Etfs, name, std::string(), withIntraday);
}

int QuotationDataServer::getEodFutureQuotationCount(const std::string& name, bool withIntraday)
{
    return eodBarCount(InstrumentKind::Futures, name, std::string(), withIntraday);
}

// ----- today's bar refresh -----

void QuotationDataServer::refreshTodayBar(int kind, const std::string& name, const std::string& ticker,
                                          DataTablePtr seriesTable, DataTablePtr dailyTable, int interval)
{
    std::lock_guard<std::recursive_mutex> lock(_SeriesMutex);
    if (!seriesTable || seriesTable->size() == 0)
        return;
    const InstrumentKind k = kindOf(kind);
    const DataTablePtr instrument = seriesInstrumentRow(__LINE__, kind, name, ticker, k.hasTicker());
    const std::string id = firstCell(instrument, "id");
    const std::string since = cell(*static_cast<const DataTable&>(*seriesTable).row(seriesTable->size() - 1), "date");

    const DataTablePtr intradayRows = _Connection->query(
        __LINE__, std::string("SELECT * FROM ") + k.intradayTable() + " WHERE " + k.idColumn() + " = ? AND date >= ?;",
        {readId(id), since});
    if (intradayRows->size() == 0)
        return;
    if (eodBarCount(kind, name, ticker, true) == eodBarCount(kind, name, ticker, false))
        return; // the session's end-of-day row is stored already, or there is no history

    const DataRow& intraday = firstRow(intradayRows);
    DataRow& bar = *seriesTable->row(seriesTable->size() - 1);

    if (!isCompressed(interval)) {
        // Daily, or an interval that compression hands back as the daily table itself.
        writeTodayBar(bar, intraday, k.hasOpenInterest());
        return;
    }

    bar.set("open", cell(intraday, "open"));
    bar.set("date", cell(intraday, "date"));
    bar.set("close", cell(intraday, "current_price"));

    float low = 0.0f;
    float high = 0.0f;
    try {
        low = boost::lexical_cast<float>(cell(intraday, "low"));
        high = boost::lexical_cast<float>(cell(intraday, "high"));
    } catch (const std::exception&) {
    }
    // Sums are 64-bit: a busy week's volume passes 2^31.
    long long volume = 0;
    long long openInterest = 0;
    try {
        volume = boost::lexical_cast<long long>(cell(intraday, "volume"));
    } catch (const std::exception&) {
        volume = 0;
    }
    if (k.hasOpenInterest()) {
        try {
            openInterest = boost::lexical_cast<long long>(cell(intraday, "openint"));
        } catch (const std::exception&) {
            openInterest = 0;
        }
    }

    const boost::gregorian::date session = readDate(cell(intraday, "date"));
    const int key = periodKey(session, interval);
    float rowLow = 0.0f;
    float rowHigh = 0.0f;
    const DataTable& daily = *dailyTable;
    for (int i = daily.size() - 1; i >= 0; --i) {
        const DataRow& day = *daily.row(i);
        const boost::gregorian::date date = readDate(cell(day, "date"));
        if (date >= session)
            continue; // the session's own bar in the daily series
        if (periodKey(date, interval) != key)
            break;
        bar.set("open", cell(day, "open"));
        try {
            rowLow = boost::lexical_cast<float>(cell(day, "low"));
            rowHigh = boost::lexical_cast<float>(cell(day, "high"));
        } catch (const std::exception&) {
        }
        if (rowLow < low)
            low = rowLow;
        if (rowHigh > high)
            high = rowHigh;
        try {
            volume += boost::lexical_cast<long long>(cell(day, "volume"));
            if (k.hasOpenInterest())
                openInterest += boost::lexical_cast<long long>(cell(day, "openint"));
        } catch (const std::exception&) {
        }
    }
    bar.set("low", formatPrice(low));
    bar.set("high", formatPrice(high));
    bar.set("volume", std::to_string(volume));
    if (k.hasOpenInterest())
        bar.set("openint", std::to_string(openInterest));
}

void QuotationDataServer::refreshShareTodayBar(const std::string& name, const std::string& ticker,
                                               DataTablePtr seriesTable, DataTablePtr dailyTable, int interval)
{
    refreshTodayBar(InstrumentKind::Shares, name, ticker, std::move(seriesTable), std::move(dailyTable), interval);
}

void QuotationDataServer::refreshNcShareTodayBar(const std::string& name, const std::string& ticker,
                                                 DataTablePtr seriesTable, DataTablePtr dailyTable, int interval)
{
    refreshTodayBar(InstrumentKind::NcShares, name, ticker, std::move(seriesTable), std::move(dailyTable), interval);
}

void QuotationDataServer::refreshIndexTodayBar(const std::string& name, DataTablePtr seriesTable,
                                               DataTablePtr dailyTable, int interval)
{
    refreshTodayBar(InstrumentKind::Indices, name, std::string(), std::move(seriesTable), std::move(dailyTable), interval);
}

void QuotationDataServer::refreshEtfTodayBar(const std::string& name, DataTablePtr seriesTable,
                                             DataTablePtr dailyTable, int interval)
{
    refreshTodayBar(InstrumentKind::Etfs, name, std::string(), std::move(seriesTable), std::move(dailyTable), interval);
}

void QuotationDataServer::refreshFutureTodayBar(const std::string& name, DataTablePtr seriesTable,
                                                DataTablePtr dailyTable, int interval)
{
    refreshTodayBar(InstrumentKind::Futures, name, std::string(), std::move(seriesTable), std::move(dailyTable), interval);
}

// ----- weekly and monthly compression -----

DataTablePtr QuotationDataServer::compressEodQuotations(DataTablePtr table, int interval)
{
    DZ_ASSERT(table, "table", kSource);
    if (!isCompressed(interval))
        return table->size() > 0 ? table : std::make_shared<DataTable>();

    // Read through a const view: the source is a cached table that other holders share, and
    // the writable row access would add any missing column to it.
    const DataTable& source = *table;
    auto result = std::make_shared<DataTable>();
    const int rows = source.size();
    // The first period starts from 0 when its first low or high is not a number; later ones go
    // on from the previous period's values.
    float low = 0.0f;
    float high = 0.0f;
    long long volume = 0;
    int previousKey = -1;

    auto completeLastBar = [&](const DataRow& lastDay) {
        DataRow& bar = *result->row(result->size() - 1);
        bar["low"] = formatPrice(low);
        bar["high"] = formatPrice(high);
        bar["close"] = cell(lastDay, "close");
        bar["volume"] = std::to_string(volume);
        bar["date"] = cell(lastDay, "date");
    };

    for (int i = 0; i < rows; ++i) {
        const int key = periodKey(readDate(cell(*source.row(i), "date")), interval);
        if (key != previousKey && result->size() > 0)
            completeLastBar(*source.row(i - 1));
        // Asked for only now: the rows of a compact source share one view, which the previous
        // row's read above has moved.
        const DataRow& day = *source.row(i);
        if (key != previousKey) {
            DataRow& bar = *result->addRow();
            bar["open"] = cell(day, "open");
            bar["low"];
            bar["high"];
            bar["close"];
            bar["volume"];
            bar["date"];
            try {
                low = boost::lexical_cast<float>(cell(day, "low"));
                high = boost::lexical_cast<float>(cell(day, "high"));
            } catch (const std::exception&) {
            }
            try {
                volume = boost::lexical_cast<long long>(cell(day, "volume"));
            } catch (const std::exception&) {
                volume = 0;
            }
        } else {
            try {
                const float dayLow = boost::lexical_cast<float>(cell(day, "low"));
                if (dayLow < low)
                    low = dayLow;
                const float dayHigh = boost::lexical_cast<float>(cell(day, "high"));
                if (dayHigh > high)
                    high = dayHigh;
            } catch (const std::exception&) {
            }
            try {
                volume += boost::lexical_cast<long long>(cell(day, "volume"));
            } catch (const std::exception&) {
            }
        }
        previousKey = key;
    }
    if (rows > 0)
        completeLastBar(*source.row(rows - 1));
    return result;
}

// ----- QuotationData loaders -----

std::shared_ptr<QuotationData> QuotationDataServer::cachedQuotationData(int kind, const std::string& name,
                                                                        const std::string& ticker, bool withIntraday,
                                                                        int interval)
{
    std::lock_guard<std::recursive_mutex> lock(_SeriesMutex);
    const InstrumentKind k = kindOf(kind);
    QuotationDataCache& cache = *quotationDataCaches()[kind];
    const std::string seriesTicker = k.hasTicker() ? ticker : std::string();
    const auto key = std::make_pair(name, seriesTicker);
    auto makeSeries = [&](DataTablePtr table) {
        return std::make_shared<QuotationData>(std::move(table), name, seriesTicker, k.source());
    };

    // Taken before anything is read: a row written while this request reads moves the stamp on,
    // and the next request checks again.
    const SQLiteDbController::ChangeStamp stamp = _Connection->changeStamp();
    const auto entry = cache.find(key);
    if (entry != cache.end()) {
        // Nothing written since this series was checked: it is what the database would give.
        const auto check = entry->second.checked.find(interval);
        const auto series = entry->second.series.find(interval);
        if (check != entry->second.checked.end() && series != entry->second.series.end() && series->second
            && check->second.withIntraday == withIntraday
            && SQLiteDbController::ChangeStamp{check->second.rowsWritten, check->second.fileVersion} == stamp) {
            entry->second.lastUse = ++_SeriesUseClock;
            return series->second;
        }
    }

    // The interval's series over the daily table compressed anew, the same object when it exists.
    auto compressInto = [&](QuotationDataEntry& cached, const DataTablePtr& dailyTable) {
        const DataTablePtr compressed = compressEodQuotations(dailyTable, interval);
        std::shared_ptr<QuotationData>& element = cached.series[interval];
        if (element)
            element->setDataTable(compressed);
        else
            element = makeSeries(compressed);
        cached.compressedAt[interval] = cached.dailyReloads;
        return element;
    };

    std::shared_ptr<QuotationData> result;
    if (entry != cache.end() && entry->second.series.count(QuotationData::Daily)
        && entry->second.series[QuotationData::Daily]) {
        std::map<int, std::shared_ptr<QuotationData>>& series = entry->second.series;
        const std::shared_ptr<QuotationData> daily = series[QuotationData::Daily];
        if (eodBarCount(kind, name, ticker, withIntraday) != daily->size()) {
            const DataTablePtr table = eodSeries(kind, name, ticker, withIntraday);
            DZ_ASSERT(table, "data", kSource);
            daily->setDataTable(table);
            ++entry->second.dailyReloads;
            // The other intervals are checked again when they are asked for.
            entry->second.checked.clear();
            result = interval == QuotationData::Daily ? daily : compressInto(entry->second, table);
        } else if (interval == QuotationData::Daily) {
            // Same number of bars: only today's bar can have moved, and it moves in place.
            if (withIntraday)
                refreshTodayBar(kind, name, ticker, daily->getDataTable(), daily->getDataTable(), QuotationData::Daily);
            result = daily;
        } else {
            const auto element = series.find(interval);
            const auto compressedAt = entry->second.compressedAt.find(interval);
            const bool current = compressedAt != entry->second.compressedAt.end()
                                 && compressedAt->second == entry->second.dailyReloads;
            if (element != series.end() && current) {
                if (withIntraday)
                    refreshTodayBar(kind, name, ticker, element->second->getDataTable(), daily->getDataTable(), interval);
                result = element->second;
            } else {
                // Not built yet, or built before a request of another interval read the daily
                // table again: compress the daily table as it now stands.
                if (withIntraday)
                    refreshTodayBar(kind, name, ticker, daily->getDataTable(), daily->getDataTable(),
                                    QuotationData::Daily);
                result = compressInto(entry->second, daily->getDataTable());
            }
        }
    } else {
        const DataTablePtr table = eodSeries(kind, name, ticker, withIntraday);
        DZ_ASSERT(table, "data", kSource);
        const std::shared_ptr<QuotationData> daily = makeSeries(table);
        std::map<int, std::shared_ptr<QuotationData>>& series = cache[key].series;
        series[QuotationData::Daily] = daily;
        if (interval == QuotationData::Daily)
            result = daily;
        else
            result = series[interval] = makeSeries(compressEodQuotations(table, interval));
        cache[key].compressedAt[interval] = 0;
    }

    QuotationDataEntry& used = cache[key];
    used.checked[interval] = SeriesCheck{stamp.rowsWritten, stamp.fileVersion, withIntraday};
    used.lastUse = ++_SeriesUseClock;
    used.bytes = 0;
    for (const auto& element : used.series)
        used.bytes += element.second->memoryBytes();
    trimQuotationDataCaches();
    return result;
}

QuotationDataServer::QuotationDataCache* const* QuotationDataServer::quotationDataCaches()
{
    // In the order of the kinds.
    _QuotationDataCacheList[InstrumentKind::Shares] = &_ShareQuotationDataCache;
    _QuotationDataCacheList[InstrumentKind::NcShares] = &_NcShareQuotationDataCache;
    _QuotationDataCacheList[InstrumentKind::Indices] = &_IndexQuotationDataCache;
    _QuotationDataCacheList[InstrumentKind::Etfs] = &_EtfQuotationDataCache;
    _QuotationDataCacheList[InstrumentKind::Futures] = &_FutureQuotationDataCache;
    return _QuotationDataCacheList;
}

// ----- the memory budget of the cached series -----

namespace {
const std::size_t kDefaultSeriesCacheBudget = std::size_t(256) * 1024 * 1024;
} // namespace

void QuotationDataServer::setSeriesCacheBudget(std::size_t bytes)
{
    std::lock_guard<std::recursive_mutex> lock(_SeriesMutex);
    _SeriesCacheBudget = bytes;
    _SeriesCacheBudgetSet = true;
    trimQuotationDataCaches();
}

std::size_t QuotationDataServer::seriesCacheBudget()
{
    std::lock_guard<std::recursive_mutex> lock(_SeriesMutex);
    if (!_SeriesCacheBudgetSet) {
        _SeriesCacheBudget = kDefaultSeriesCacheBudget;
        // The program's own server follows the option; servers of a test or a tool keep the
        // default unless they are given a budget.
        if (_Lifetime == Lifetime::Program) {
            long long value = 0;
            try {
                const std::string megabytes = ApplicationOptions::instance()->textOrEmpty(Option::SeriesCacheSize);
                if (!boost::conversion::try_lexical_convert(megabytes, value))
                    value = 0;
            } catch (const std::exception&) {
                value = 0; // settings that cannot be read leave the default
            }
            if (value > 0)
                _SeriesCacheBudget = static_cast<std::size_t>(value) * 1024 * 1024;
        }
        _SeriesCacheBudgetSet = true;
    }
    return _SeriesCacheBudget;
}

std::size_t QuotationDataServer::seriesCacheBytes()
{
    std::lock_guard<std::recursive_mutex> lock(_SeriesMutex);
    std::size_t total = 0;
    for (QuotationDataCache* cache : {&_ShareQuotationDataCache, &_NcShareQuotationDataCache,
                                      &_IndexQuotationDataCache, &_EtfQuotationDataCache, &_FutureQuotationDataCache}) {
        for (const auto& entry : *cache)
            total += entry.second.bytes;
    }
    return total;
}

// Drops the least recently used instruments, with all their intervals, until the cached series
// fit the budget. A series that someone else still holds stays: dropping it would free nothing,
// and the next request would make a second series of the same bars beside it. The one used last
// stays as well, whatever its size. A dropped series is simply loaded again when it is asked for.
void QuotationDataServer::trimQuotationDataCaches()
{
    const std::size_t budget = seriesCacheBudget();
    std::size_t total = seriesCacheBytes();
    if (total <= budget)
        return;
    struct Candidate {
        unsigned long long lastUse;
        int kind;
        QuotationDataCache::iterator entry;
    };
    QuotationDataCache* const* caches = quotationDataCaches();
    std::vector<Candidate> candidates;
    for (int kind = InstrumentKind::Shares; kind <= InstrumentKind::Futures; ++kind) {
        for (auto it = caches[kind]->begin(); it != caches[kind]->end(); ++it) {
            if (it->second.lastUse != _SeriesUseClock)
                candidates.push_back({it->second.lastUse, kind, it});
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.lastUse < b.lastUse; });
    for (const Candidate& candidate : candidates) {
        if (total <= budget)
            break;
        bool held = false;
        for (const auto& element : candidate.entry->second.series)
            held = held || element.second.use_count() > 1;
        if (held)
            continue;
        // The one-entry cache of the kind lets go of the table too when it is this instrument's.
        EodSeriesCache& last = _EodSeriesCaches[candidate.kind];
        const auto daily = candidate.entry->second.series.find(QuotationData::Daily);
        if (daily != candidate.entry->second.series.end() && last.table == daily->second->getDataTable()) {
            last.table.reset();
            last.name.clear();
            last.ticker.clear();
        }
        total -= std::min(total, candidate.entry->second.bytes);
        caches[candidate.kind]->erase(candidate.entry);
    }
}

std::shared_ptr<QuotationData> QuotationDataServer::quotationDataWhere(int kind, const std::string& name,
                                                                       const std::string& ticker, bool withIntraday,
                                                                       int interval, const std::string& condition)
{
    const InstrumentKind k = kindOf(kind);
    const DataTablePtr table = eodSeriesWhere(kind, name, ticker, withIntraday, condition);
    DZ_ASSERT(table, "data", kSource);
    const DataTablePtr bars = interval == QuotationData::Daily ? table : compressEodQuotations(table, interval);
    return std::make_shared<QuotationData>(bars, name, k.hasTicker() ? ticker : std::string(), k.source());
}

std::shared_ptr<QuotationData> QuotationDataServer::getShareQuotationData(const std::string& name,
                                                                          const std::string& ticker, bool withIntraday,
                                                                          int interval)
{
    return cachedQuotationData(InstrumentKind::Shares, name, ticker, withIntraday, interval);
}

std::shared_ptr<QuotationData> QuotationDataServer::getNcShareQuotationData(const std::string& name,
                                                                            const std::string& ticker,
                                                                            bool withIntraday, int interval)
{
    return cachedQuotationData(InstrumentKind::NcShares, name, ticker, withIntraday, interval);
}

std::shared_ptr<QuotationData> QuotationDataServer::getIndexQuotationData(const std::string& name, bool withIntraday,
                                                                          int interval)
{
    return cachedQuotationData(InstrumentKind::Indices, name, std::string(), withIntraday, interval);
}

std::shared_ptr<QuotationData> QuotationDataServer::getEtfQuotationData(const std::string& name, bool withIntraday,
                                                                        int interval)
{
    return cachedQuotationData(InstrumentKind::Etfs, name, std::string(), withIntraday, interval);
}

std::shared_ptr<QuotationData> QuotationDataServer::getFutureQuotationData(const std::string& name, bool withIntraday,
                                                                           int interval)
{
    return cachedQuotationData(InstrumentKind::Futures, name, std::string(), withIntraday, interval);
}

std::shared_ptr<QuotationData> QuotationDataServer::getShareQuotationDataWhere(const std::string& name,
                                                                               const std::string& ticker,
                                                                               bool withIntraday, int interval,
                                                                               const std::string& condition)
{
    return quotationDataWhere(InstrumentKind::Shares, name, ticker, withIntraday, interval, condition);
}

std::shared_ptr<QuotationData> QuotationDataServer::getNcShareQuotationDataWhere(const std::string& name,
                                                                                 const std::string& ticker,
                                                                                 bool withIntraday, int interval,
                                                                                 const std::string& condition)
{
    return quotationDataWhere(InstrumentKind::NcShares, name, ticker, withIntraday, interval, condition);
}

std::shared_ptr<QuotationData> QuotationDataServer::getFutureQuotationDataWhere(const std::string& name,
                                                                                bool withIntraday, int interval,
                                                                                const std::string& condition)
{
    return quotationDataWhere(InstrumentKind::Futures, name, std::string(), withIntraday, interval, condition);
}

// ----- bar index to date -----

std::string QuotationDataServer::dateOfBarIndex(const std::string& id, const std::string& barIndex,
                                                const std::string& source)
{
    const int index = boost::lexical_cast<int>(barIndex);
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    long long instrumentId = 0;
    if (!kind || !boost::conversion::try_lexical_convert(id, instrumentId))
        return std::string();
    const InstrumentKind& k = *kind;

    // Everything goes by the id the marker stored: the instrument's own rows, even where another
    // instrument bears the same name.
    const DataTablePtr instrument = _Connection->query(
        __LINE__, std::string("SELECT id FROM ") + k.table() + " WHERE id = ?;", {instrumentId});
    if (instrument->size() == 0)
        return std::string();
    const int bars = storedBarCount(*_Connection, __LINE__, k, instrumentId);

    if (index < bars) {
        // SQLite reads a negative offset as 0: the oldest bar.
        const DataTablePtr row = _Connection->query(
            __LINE__,
            std::string("SELECT date FROM ") + k.eodTable() + " WHERE " + k.idColumn() + " = ? ORDER BY date ASC LIMIT ?, 1;",
            {instrumentId, index});
        return row->size() > 0 ? firstCell(row, "date") : std::string();
    }

    const DataTablePtr newest = _Connection->query(
        __LINE__,
        std::string("SELECT date FROM ") + k.eodTable() + " WHERE " + k.idColumn() + " = ? ORDER BY date DESC LIMIT 1;",
        {instrumentId});
    if (newest->size() == 0)
        return std::string();
    boost::gregorian::date day = readDate(firstCell(newest, "date"));
    for (int weekdays = index - bars + 1; weekdays > 0;) {
        day += boost::gregorian::days(1);
        if (day.day_of_week() != boost::gregorian::Saturday && day.day_of_week() != boost::gregorian::Sunday)
            --weekdays;
    }
    return boost::gregorian::to_iso_extended_string(day);
}

} // namespace Dazorez
