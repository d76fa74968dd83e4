#pragma once

// Shared by the QuotationDataServerPortfolio*.cpp files and the alert files, whose writes run
// inside the stop-loss and take-profit writes.

#include "controller/InstrumentKind.h"
#include "controller/PortfolioMatching.h"
#include "controller/dataserver/QuotationDataServer.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

namespace Dazorez {

class PortfolioOperation;
class SQLiteDbController;

// The ids an operation on one instrument in one portfolio works with.
struct QuotationDataServer::PortfolioIds
{
    std::string portfolio; // internal name
    std::string pid;
    std::string iid;
    std::string source;
};

// One all-or-nothing write of several rows (portfolio operations, alerts, merges). The outermost
// write on a thread begins a transaction (or, when the caller has one open on this thread, a
// savepoint inside it); writes made inside it become savepoints. Nothing it publishes reaches the message engine before the outermost write has
// committed; a write that is left without commit() is rolled back and its events are dropped.
class QuotationDataServer::WriteUnit
{
public:
    explicit WriteUnit(QuotationDataServer& server);
    ~WriteUnit();
    WriteUnit(const WriteUnit&) = delete;
    WriteUnit& operator=(const WriteUnit&) = delete;

    // Held until the outermost write commits: publishers and the error boxes, so that no box
    // waits for the user while the database is locked.
    void afterCommit(std::function<void()> action);
    void commit();

private:
    void rollback();

    static thread_local WriteUnit* _Current; // innermost write of this thread
    static thread_local int _SavepointCount;

    QuotationDataServer& _Server;
    WriteUnit* _Outer;
    bool _OwnTransaction = false; // else a savepoint
    bool _Finished = false;
    std::string _Savepoint;
    std::vector<std::function<void()>> _AfterCommit;
};

// The running figures of each instrument's history in each portfolio. An operation dated on or
// after the history's last one goes to its end, so it is checked and its holding recomputed from
// these figures and its own row, without reading the history again. Any other change of
// portfolios_operations (an edit, a cancellation, a split, an import's rows, a removed
// instrument, another connection's write, a rollback) makes every entry stale, and the next
// addition reads its history once more. The entries are read and written under the connection's
// lock only; the hooks run under it too.
class QuotationDataServer::RunningHoldings
{
public:
    struct Entry
    {
        unsigned long long generation = 0;
        // The checks' side: the amounts in the order the checks take them (date text, then id).
        std::string lastDate; // the latest date text; an addition dated on or after it is appended
        long long units = 0;
        long long most = 0;   // the most units held after any row (0 before the first)
        bool negative = false; // the units went below 0 after some row
        bool appendable = true; // false when some stored date is not a text: the orders may differ
        // The holding's side, in the order of the history query.
        bool holdingKnown = true; // false when a row's figures do not convert (the whole
            // recomputation then fails as it always did), or when a split
            // converted some row (the holding then takes its own order)
        PortfolioMatching::Holding holding;
        int rows = 0;
        std::string firstDate; // the date of the row holding.firstRow, when that row exists
        std::string lastRowDate;
        long long lastRowId = 0;
        // The rows in the history's order with their figures, while the holding is known: a row
        // dated before the last one is checked and put among them without reading the history.
        struct Row
        {
            std::string date;
            long long id;
            PortfolioMatching::Trade trade;
        };
        std::vector<Row> history;
    };

    explicit RunningHoldings(sqlite3* db);
    ~RunningHoldings();
    RunningHoldings(const RunningHoldings&) = delete;
    RunningHoldings& operator=(const RunningHoldings&) = delete;

    // Every entry stale (a rollback to a savepoint, which no hook reports).
    void forgetAll() { ++_Generation; }
    // The entry of ids when it still describes the history, else null.
    Entry* find(SQLiteDbController& connection, const PortfolioIds& ids);
    // The entry of ids made anew from its history (the rows of operationsOf).
    Entry& rebuild(SQLiteDbController& connection, const PortfolioIds& ids, const DataTable& history);
    void forget(const PortfolioIds& ids);
    // The next insert into portfolios_operations is one the caller accounts for itself; it must
    // call ownInsertDone() after it, whether or not the insert ran.
    void expectOwnInsert() { _OwnInsertExpected = true; }
    void ownInsertDone() { _OwnInsertExpected = false; }
    // The row just inserted at the end of the history, as the database gives it back: its place
    // in the holding, and its amount in the checks' figures.
    static void append(Entry& entry, const DataRow& row);
    static void appendAmount(Entry& entry, const std::string& date, int amount);
    // Where a row dated date goes among the rows of an entry whose history is kept (after the
    // rows of that date, since its id is the highest), and the checks' figures of the history
    // with its amount there: whether the units never go below 0, and the most held.
    static std::size_t placeOf(const Entry& entry, const std::string& date);
    static void figuresWith(const Entry& entry, std::size_t place, int amount, bool* neverNegative, long long* most);
    // The row just inserted at place, as the database gives it back: every figure of the entry
    // made anew from its rows. False when the row's figures do not convert; the entry is then
    // not to be used again.
    static bool insert(Entry& entry, std::size_t place, const DataRow& row);
    // The figures the holding row gets: amount, average_price, commission, first_operation.
    static std::string firstOperation(const Entry& entry);

private:
    typedef std::tuple<std::string, std::string, std::string> Key;
    static Key keyOf(const PortfolioIds& ids);
    static void onUpdate(void* self, int operation, const char* database, const char* table, sqlite3_int64 row);
    static void onRollback(void* self);
    void checkOtherConnections(SQLiteDbController& connection);

    sqlite3* _Db;
    std::atomic<unsigned long long> _Generation{1};
    bool _OwnInsertExpected = false;
    long long _DataVersion = -1;
    std::map<Key, Entry> _Entries;
};

// One buy as a split found it, in the terms of before the split: the row that keeps the buy (its
// sold part when the split cut it), the row that holds its converted units apart from it, and what
// the buy was.
struct QuotationDataServer::SplitParcel
{
    long long row = 0;
    long long splitOff = 0; // 0: the converted units, if any, are in row itself
    long long order = 0; // the buy's place among the operations of its day: the id it was entered with
    std::string date;
    std::string source;
    int units = 0; // bought; 0 for a buy the change cancels
    std::string price; // as bought, the text the row keeps for its unconverted units
    double heldPrice = 0.0; // the price before the split of the units the split converted
    double commission = 0.0; // of the whole buy
    std::string notes; // the buy's own, without what the split added
    int heldBefore = 0; // units the split converted of it
    int convertedBefore = 0;
    int held = 0; // units held at the split once the change is made
    bool changed = false; // the changed operation is this buy
};

struct QuotationDataServer::SplitCarry
{
    std::string refusal; // a Polish phrase, or empty when the change can be made
    bool negative = false; // the change leaves a sale before the split without units to sell
    std::string shortfall; // the phrase for a change after which a later sale finds too few units
    std::string splitDate; // empty when the change reaches no split
    int type = 2;
    int ratio = 1;
    long long position = 0; // the split's last operation, as its records keep it (0: not known)
    std::vector<SplitParcel> parcels; // the buys before the split, first in, first out
    bool converts = false; // some buy's units at the split change, so the split is made again
};

namespace PortfolioDetail {

// The first row's value of the column, or the empty text.
std::string firstValue(const DataTablePtr& table, const char* column);

// "%.2f" and "%.8f" in the C locale.
std::string money2(double value);
std::string money8(double value);
std::string dateText(const boost::gregorian::date& date);

// The data server's look-ups limited to the kinds a portfolio holds (shrs, ncon, etf, futr;
// archived instruments included); any other kind finds nothing.
std::string instrumentId(QuotationDataServer& server, const std::string& name, const std::string& ticker,
                         const std::string& source);
std::string instrumentName(QuotationDataServer& server, const std::string& id, const std::string& source);

// The holding that the operation rows give: one row (idPortfolio, idShare, amount,
// average_price and commission in "%.8f", first_operation), or no row for no operations.
DataTablePtr holdingTable(const DataTable& rows);

// Rows of several lists, each already in the order that before gives, merged into one list in
// that order; rows neither of which comes before the other keep the order of the lists.
DataTablePtr mergeOrdered(const std::vector<DataTablePtr>& lists, bool (*before)(const DataRow&, const DataRow&));
// By name, or by date and then name; byte order, as the database sorted each list.
DataTablePtr mergeByName(const std::vector<DataTablePtr>& lists);
DataTablePtr mergeByDateAndName(const std::vector<DataTablePtr>& lists);

// The kinds a portfolio holds, in the order their lists are merged. ticker is what a statement
// selects for the ticker column: the instrument's own, or an empty one for kinds without.
struct HeldKind
{
    const char* source;
    const char* instruments;
    const char* ticker;
};
extern const HeldKind HeldKinds[4];
const int AllHeldKinds = 4;
const int KindsWithoutFutures = 3; // futures come last

// One list per kind, the first kindCount of HeldKinds: statement(kind) run with the parameters
// (pid, the kind's code).
std::vector<DataTablePtr> perKindLists(SQLiteDbController& connection, int kindCount, const std::string& pid,
                                       const std::function<std::string(const HeldKind&)>& statement);
// name, ticker, source of the rows of table (alias r) in one portfolio, joined to their
// instruments, merged by name. select is "SELECT" or "SELECT DISTINCT".
DataTablePtr instrumentsOf(SQLiteDbController& connection, const char* select, const char* table,
                           const std::string& pid, int kindCount);

// ---- Splits ----

// A record of one buy that a split or reverse split converted: the row that holds the converted
// units, the units before and after, the split's date.
struct SplitRecord
{
    long long row;
    int before;
    int after;
    std::string date;
    long long id = 0; // the record's own, in the order the split converted its buys
    long long lastOperation = 0; // the last operation entered before the split
    bool placed = false; // lastOperation kept with the record, or found from the day's operations
    bool unplaced = false; // not kept, and the day's operations leave more than one place, or none
};
// The split records of one instrument in one portfolio. A split stored without its last operation
// (a database from before splits kept their place) is placed by replaying the operations of its
// day in the order they were entered against what its records say it converted: the one place
// where every buy held what the split found of it. When no place or more than one fits, its
// records are marked unplaced.
std::vector<SplitRecord> splitRecords(SQLiteDbController& connection, const std::string& pid, const std::string& iid,
                                      const std::string& source);
// The highest operation id of the split's own day that comes before it: the operations are
// taken in the order they were entered, whatever parcels a sale used up. An unplaced split is
// taken as right before the last row it converted, which a change of the operations around it
// must not rely on.
long long splitPosition(const std::vector<SplitRecord>& records, const std::string& date);
// Whether a row that no split converted comes before the split of that date: rows stored on the
// split's own day after it are later than every row it converted.
bool beforeSplit(const std::string& date, long long id, const std::string& splitDate,
                 const std::vector<SplitRecord>& records);
// The operation rows (in the history's order) in the order the average-cost holding takes them.
// A converted row holds its units in the terms of the last split that converted it, so it comes
// right after everything that split found: a sale before the split is then never taken out of
// converted units, nor a converted parcel blended with units of before the split.
DataTablePtr inHoldingOrder(const DataTable& rows, const std::vector<SplitRecord>& records);

// ---- Checks of what the dialogs, imports and broker bookkeeping hand over ----
// Each gives the reason for refusing, a Polish phrase that names the field and the value (and
// the allowed range), or the empty text when the input can be stored. Nothing that a check
// refuses may reach the database: one bad row turns a holding, a balance or every result that
// sums over it into nonsense.

// The most units of one instrument a portfolio may hold: amounts are stored and summed in 32 bits.
const long long MostUnits = 2147483647;
// The largest price, commission or cash value taken; beyond it single-precision sums give infinity.
const double MostMoney = 1e12;

// Date, amount, price and commission of a buy or a sell, or of a stop loss or take profit, whose
// price is named by priceName.
std::string tradeFault(const PortfolioOperation& op);
std::string tradeFault(const boost::gregorian::date& date, int amount, float price, float commission,
                       const char* priceName);
std::string amountFault(int amount);
std::string priceFault(float price, const char* priceName);
// The largest holding a change would give, or the empty text when it stays within MostUnits.
std::string unitsFault(long long mostHeld);
// The ratio and date of a split or reverse split.
std::string splitFault(const PortfolioOperation& op);
// Value, tax rate, type and date of a cash operation.
std::string cashFault(float value, float tax, const std::string& type, const std::string& date);

// "Nie można zapisać kupna akcji spółki "X": <reason>. Operacja nie została zapisana." and the
// like for the other operations.
std::string refusedOperationText(const PortfolioOperation& op, const std::string& reason);
// Logs the refusal (one line) and gives the text back for the message box.
std::string logRefusal(const std::string& text);

} // namespace PortfolioDetail
} // namespace Dazorez
