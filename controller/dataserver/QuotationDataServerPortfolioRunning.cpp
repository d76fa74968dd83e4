#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/PortfolioMatching.h"
#include "controller/SQLiteDbController.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Dazorez {

namespace {

// More instruments than a user holds in all portfolios together: past it the figures start over.
const std::size_t kMostEntries = 4096;

} // namespace

QuotationDataServer::RunningHoldings::RunningHoldings(sqlite3* db)
    : _Db(db)
{
    // Every row change of the connection, whichever thread or statement makes it, and every
    // rollback of a transaction: what the entries were read from may have changed.
    sqlite3_update_hook(_Db, &RunningHoldings::onUpdate, this);
    sqlite3_rollback_hook(_Db, &RunningHoldings::onRollback, this);
}

QuotationDataServer::RunningHoldings::~RunningHoldings()
{
    sqlite3_update_hook(_Db, nullptr, nullptr);
    sqlite3_rollback_hook(_Db, nullptr, nullptr);
}

void QuotationDataServer::RunningHoldings::onUpdate(void* self, int operation, const char*, const char* table,
                                                    sqlite3_int64)
{
    auto* running = static_cast<RunningHoldings*>(self);
    // A split record moves its row within the holding's order (PortfolioDetail::inHoldingOrder).
    if (sqlite3_stricmp(table, "portfolios_split_operations") == 0) {
        ++running->_Generation;
        return;
    }
    if (sqlite3_stricmp(table, "portfolios_operations") != 0)
        return;
    if (operation == SQLITE_INSERT && running->_OwnInsertExpected) {
        running->_OwnInsertExpected = false;
        return;
    }
    ++running->_Generation;
}

void QuotationDataServer::RunningHoldings::onRollback(void* self)
{
    ++static_cast<RunningHoldings*>(self)->_Generation;
}

QuotationDataServer::RunningHoldings::Key QuotationDataServer::RunningHoldings::keyOf(const PortfolioIds& ids)
{
    return Key(ids.pid, ids.iid, ids.source);
}

void QuotationDataServer::RunningHoldings::checkOtherConnections(SQLiteDbController& connection)
{
    // Moves when another connection has committed to the file; no hook of this one tells of that.
    const DataTablePtr version = connection.query(__LINE__, "PRAGMA data_version;");
    const long long value = version->size() > 0 ? std::stoll((*version->row(0))["data_version"]) : -1;
    if (value != _DataVersion) {
        _DataVersion = value;
        ++_Generation;
    }
}

QuotationDataServer::RunningHoldings::Entry* QuotationDataServer::RunningHoldings::find(SQLiteDbController& connection,
                                                                                   const PortfolioIds& ids)
{
    checkOtherConnections(connection);
    const auto found = _Entries.find(keyOf(ids));
    if (found == _Entries.end() || found->second.generation != _Generation)
        return nullptr;
    // A table emptied at once is not reported row by row: its last row would be gone.
    const DataTablePtr last = connection.query(
        __LINE__,
        "SELECT id FROM portfolios_operations WHERE idPortfolio = ? AND idShare = ? AND source = ? "
        "ORDER BY date DESC, id DESC LIMIT 1;",
        {ids.pid, ids.iid, ids.source});
    const long long lastId = last->size() > 0 ? std::stoll((*last->row(0))["id"]) : 0;
    return lastId == found->second.lastRowId ? &found->second : nullptr;
}

void QuotationDataServer::RunningHoldings::forget(const PortfolioIds& ids)
{
    _Entries.erase(keyOf(ids));
}

QuotationDataServer::RunningHoldings::Entry& QuotationDataServer::RunningHoldings::rebuild(
    SQLiteDbController& connection, const PortfolioIds& ids, const DataTable& history)
{
    if (_Entries.size() >= kMostEntries)
        _Entries.clear();
    Entry& entry = _Entries[keyOf(ids)];
    entry = Entry();
    entry.generation = _Generation;

    // The checks take the rows by date text, then id, as amountsAfterChange orders them.
    struct Amount
    {
        std::string date;
        long long id;
        int amount;
    };
    std::vector<Amount> amounts;
    amounts.reserve(static_cast<std::size_t>(history.size()));
    for (int i = 0; i < history.size(); ++i) {
        const DataRow& row = *history.row(i);
        amounts.push_back({row["date"], std::stoll(row["id"]), PortfolioMatching::amountOf(row)});
    }
    std::stable_sort(amounts.begin(), amounts.end(), [](const Amount& a, const Amount& b) {
        return a.date != b.date ? a.date < b.date : a.id < b.id;
    });
    for (const Amount& a : amounts)
        appendAmount(entry, a.date, a.amount);

    // A date stored as a number sorts before every text in the history query and may sort after
    // one here: such a history is not extended from its figures.
    if (history.size() > 0) {
        const DataTablePtr untyped = connection.query(
            __LINE__,
            "SELECT COUNT(*) AS count FROM portfolios_operations WHERE idPortfolio = ? AND idShare = ? "
            "AND source = ? AND typeof(date) <> 'text';",
            {ids.pid, ids.iid, ids.source});
        entry.appendable = untyped->size() > 0 && (*untyped->row(0))["count"] == "0";
    }

    // Rows a split converted take another place in the holding than in the history: its figures
    // are then recomputed from the whole history each time.
    if (history.size() > 0 && !PortfolioDetail::splitRecords(connection, ids.pid, ids.iid, ids.source).empty()) {
        entry.holdingKnown = false;
        entry.rows = history.size();
        entry.lastRowDate = (*history.row(history.size() - 1))["date"];
        entry.lastRowId = std::stoll((*history.row(history.size() - 1))["id"]);
        return entry;
    }
    for (int i = 0; i < history.size(); ++i)
        append(entry, *history.row(i));
    return entry;
}

void QuotationDataServer::RunningHoldings::append(Entry& entry, const DataRow& row)
{
    const int index = entry.rows;
    entry.rows = index + 1;
    entry.lastRowDate = row["date"];
    entry.lastRowId = std::stoll(row["id"]);
    if (!entry.holdingKnown)
        return;
    if (entry.holding.firstRow == index)
        entry.firstDate = row["date"];
    try {
        const PortfolioMatching::Trade trade = PortfolioMatching::tradeOf(row);
        PortfolioMatching::addToHolding(entry.holding, trade, index);
        entry.history.push_back({row["date"], entry.lastRowId, trade});
    } catch (const boost::bad_lexical_cast&) {
        entry.holdingKnown = false;
        entry.history.clear();
    }
}

std::size_t QuotationDataServer::RunningHoldings::placeOf(const Entry& entry, const std::string& date)
{
    const auto place = std::upper_bound(entry.history.begin(), entry.history.end(), date,
                                        [](const std::string& day, const Entry::Row& row) { return day < row.date; });
    return static_cast<std::size_t>(place - entry.history.begin());
}

void QuotationDataServer::RunningHoldings::figuresWith(const Entry& entry, std::size_t place, int amount,
                                                       bool* neverNegative, long long* most)
{
    // As neverNegative and mostHeld of PortfolioMatching take the amounts with the new one in.
    long long units = 0;
    *neverNegative = true;
    *most = 0;
    const auto add = [&](int change) {
        units += change;
        *most = std::max(*most, units);
        *neverNegative = *neverNegative && units >= 0;
    };
    for (std::size_t i = 0; i < entry.history.size(); ++i) {
        if (i == place)
            add(amount);
        add(entry.history[i].trade.amount);
    }
    if (place >= entry.history.size())
        add(amount);
}

bool QuotationDataServer::RunningHoldings::insert(Entry& entry, std::size_t place, const DataRow& row)
{
    Entry::Row added{row["date"], std::stoll(row["id"]), {}};
    try {
        added.trade = PortfolioMatching::tradeOf(row);
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
    entry.history.insert(entry.history.begin() + static_cast<std::ptrdiff_t>(place), std::move(added));
    // What rebuild makes of these rows, in the same order.
    entry.units = 0;
    entry.most = 0;
    entry.negative = false;
    entry.holding = PortfolioMatching::Holding();
    entry.firstDate.clear();
    entry.rows = 0;
    for (const Entry::Row& stored : entry.history) {
        appendAmount(entry, stored.date, stored.trade.amount);
        const int index = entry.rows;
        entry.rows = index + 1;
        entry.lastRowDate = stored.date;
        entry.lastRowId = stored.id;
        if (entry.holding.firstRow == index)
            entry.firstDate = stored.date;
        PortfolioMatching::addToHolding(entry.holding, stored.trade, index);
    }
    return true;
}

void QuotationDataServer::RunningHoldings::appendAmount(Entry& entry, const std::string& date, int amount)
{
    entry.units += amount;
    entry.most = std::max(entry.most, entry.units);
    entry.negative = entry.negative || entry.units < 0;
    entry.lastDate = date;
}

std::string QuotationDataServer::RunningHoldings::firstOperation(const Entry& entry)
{
    // As holdingTable gives it: the row that began the holding, or the last row when none did.
    return entry.holding.firstRow < entry.rows ? entry.firstDate : entry.lastRowDate;
}

} // namespace Dazorez
