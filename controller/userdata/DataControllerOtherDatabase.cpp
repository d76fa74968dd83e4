#include "controller/userdata/DataController.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/SQLiteDbController.h"
#include "controller/userdata/ImportedEntries.h"
#include "model/DataTable.h"
#include "model/PortfolioOperation.h"
#include "model/StopLoss.h"
#include "model/TakeProfit.h"
#include "utilities/LogManager.h"
#include "utilities/XmlText.h"

#include <QThread>

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

// Taking over the drawings and the first portfolio of another installation's database. The file
// comes from outside like any import: it is read only, only from tables, and every value goes
// through the readings and checks of the user-data document's entries before it is stored.

namespace Dazorez {

namespace {

const char* const TargetPortfolio = "#default";
// The other installation's first portfolio, the one its user worked with.
const char* const SourcePortfolioId = "1";
// The longest value the other database may give: far above any drawing's text or note, and short
// of what a hostile schema could make a row of (a generated blob of a gigabyte).
const int LongestValue = 1 << 20;
// SQLite's virtual machine steps between two looks at the stop request.
const int StepsPerCheck = 10000;

// Raised when the importing thread is asked to stop: nothing of the copy is kept.
struct CopyInterrupted {
};

bool stopRequested()
{
    const QThread* thread = QThread::currentThread();
    return thread && thread->isInterruptionRequested();
}

void checkStop()
{
    if (stopRequested())
        throw CopyInterrupted();
}

// Ends a statement of the other database that runs while the thread is asked to stop.
int onSteps(void*)
{
    return stopRequested() ? 1 : 0;
}

// A value of the other database as it reaches a statement of this one: its text unchanged, and
// SQL NULL (which the query result spells "NULL") as NULL.
SqlValue copied(const std::string& value)
{
    return value == "NULL" ? SqlValue() : SqlValue(value);
}

// A text is taken only as the export would write it back; the user-data document holding such a
// text is refused whole, and so is the database.
const std::string& checkedText(const std::string& value, const char* table)
{
    if (!XmlText::isWritableText(value))
        throw std::runtime_error(std::string("Baza danych innej instalacji zawiera w tabeli \"") + table
                                 + "\" tekst ze znakami, których program nie zapisuje.");
    return value;
}

// Where a row of the other database stands, for the user: its table and its row's number there
// (selected as "row_id"), which the order of the rows read need not follow.
std::string placeOf(const char* table, const DataRow& row)
{
    return std::string("baza danych innej instalacji, tabela \"") + table + "\", wiersz " + row["row_id"];
}

// Only plain tables are read: a view or a virtual table of the same name, or a column computed on
// reading, may run without end or make values of any size.
void checkTables(SQLiteDbController& other, const std::vector<const char*>& tables)
{
    for (const char* table : tables) {
        const DataTablePtr found = other.query(
            __LINE__,
            "SELECT type, sql LIKE 'CREATE VIRTUAL%' AS virtual, "
            "( SELECT COUNT(*) FROM pragma_table_xinfo( sqlite_master.name ) WHERE hidden <> 0 ) AS computed "
            "FROM sqlite_master WHERE lower( name ) = lower( ? ) AND type <> 'trigger';",
            {table});
        for (int i = 0; i < found->size(); ++i) {
            const DataRow& row = *found->row(i);
            if (row["type"] != "table" || row["virtual"] != "0" || row["computed"] != "0")
                throw std::runtime_error(std::string("W bazie danych innej instalacji \"") + table
                                         + "\" nie jest zwykłą tabelą.");
        }
    }
}

} // namespace

bool DataController::importFromDatabase(const std::string& path, bool markers, bool operations, bool takeProfits,
                                        bool stopLosses, const UserDataPreparation& first)
{
    SQLiteDbController other(path, SQLiteDbController::Access::ReadOnly);
    sqlite3* const handle = other.handle();
    // The other schema's functions run as untrusted, no value grows past LongestValue, and a stop
    // asked of the thread ends even a statement under way.
    other.query(__LINE__, "PRAGMA trusted_schema = OFF;");
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, LongestValue);
    sqlite3_progress_handler(handle, StepsPerCheck, &onSteps, nullptr);

    _Server.beginTransaction();
    _NotesRemoved.clear();
    try {
        checkTables(other, {"shares", "newconnect_shares", "indices", "etf", "futures", "user_markers",
                            "user_marker_ctrl_points", "user_marker_parameters", "portfolios_operations",
                            "take_profit_list", "stop_loss_list"});
        // What the user chose to empty goes in this transaction: whatever ends the copy brings it back.
        prepareImport(first);
        // Each list is a quarter of the progress; the report also ends the copy of a stopped thread.
        const int total = 4;
        postProgress(0, total);
        if (markers)
            copyUserMarkers(other);
        postProgress(1, total);
        if (operations)
            copyOperations(other);
        postProgress(2, total);
        if (takeProfits)
            copyOrders(other, "take_profit_list");
        postProgress(3, total);
        if (stopLosses)
            copyOrders(other, "stop_loss_list");
        postProgress(total, total);
        checkStop();
        _Server.endTransaction();
    } catch (...) {
        republishAfterRollback(first);
        // A statement the stop ended fails as any other: it is the stop all the same.
        if (stopRequested()) {
            LogManager::instance()->log("Import from another installation stopped; nothing of it was stored");
            return false;
        }
        throw;
    }
    // The views reload once what was copied is committed.
    if (operations)
        _Server.publishPortfolioContentChanged(TargetPortfolio);
    if (takeProfits)
        _Server.publishTakeProfitListChanged(TargetPortfolio);
    if (stopLosses)
        _Server.publishStopLossListChanged(TargetPortfolio);
    return true;
}

void DataController::copyUserMarkers(SQLiteDbController& otherDatabase)
{
    const DataTablePtr markers =
        otherDatabase.query(__LINE__, "SELECT id, idShare, source, owner, type, interval FROM user_markers;");
    for (int i = 0; i < markers->size(); ++i) {
        checkStop();
        const DataRow& marker = *markers->row(i);
        const std::string instrumentId = mapInstrumentId(otherDatabase, marker["idShare"], marker["source"]);
        if (instrumentId.empty())
            continue;
        const DataTablePtr inserted = _Server.execute(
            __LINE__, "INSERT INTO user_markers( idShare, source, owner, type, interval ) VALUES( ?, ?, ?, ?, ? );",
            {instrumentId, marker["source"], copied(marker["owner"]), copied(checkedText(marker["type"], "user_markers")),
             copied(marker["interval"])});
        const std::string markerId = (*inserted->row(0))["id"];
        const DataTablePtr points = otherDatabase.query(
            __LINE__, "SELECT x, y FROM user_marker_ctrl_points WHERE idUserMarker = ?;", {marker["id"]});
        for (int p = 0; p < points->size(); ++p) {
            const DataRow& point = *points->row(p);
            _Server.query(__LINE__, "INSERT INTO user_marker_ctrl_points( idUserMarker, x, y ) VALUES( ?, ?, ? );",
                          {markerId, copied(checkedText(point["x"], "user_marker_ctrl_points")),
                           copied(checkedText(point["y"], "user_marker_ctrl_points"))});
        }
        const DataTablePtr params = otherDatabase.query(
            __LINE__, "SELECT name, value FROM user_marker_parameters WHERE idUserMarker = ?;", {marker["id"]});
        for (int p = 0; p < params->size(); ++p) {
            const DataRow& param = *params->row(p);
            _Server.query(__LINE__,
                          "INSERT INTO user_marker_parameters( idUserMarker, name, value ) VALUES( ?, ?, ? );",
                          {markerId, copied(checkedText(param["name"], "user_marker_parameters")),
                           copied(checkedText(param["value"], "user_marker_parameters"))});
        }
    }
}

void DataController::forEachSourcePortfolioRow(SQLiteDbController& otherDatabase, const std::string& select,
                                               const SourceRowCopy& copyRow)
{
    const DataTablePtr rows = otherDatabase.query(__LINE__, select, {SourcePortfolioId});
    for (int i = 0; i < rows->size(); ++i) {
        checkStop();
        const DataRow& row = *rows->row(i);
        const std::string source = row["source"];
        const std::string instrumentId = mapInstrumentId(otherDatabase, row["idShare"], source);
        if (instrumentId.empty())
            continue;
        std::string name;
        std::string ticker;
        if (instrumentOfRow(instrumentId, source, &name, &ticker) != RowInstrument::Found || name.empty())
            continue;
        copyRow(row, name, ticker, source);
    }
}

void DataController::copyOperations(SQLiteDbController& otherDatabase)
{
    forEachSourcePortfolioRow(
        otherDatabase,
        "SELECT rowid AS row_id, idShare, source, price, amount, commission, notes, date FROM portfolios_operations "
        "WHERE idPortfolio = ?;",
        [this](const DataRow& row, const std::string& name, const std::string& ticker, const std::string& source) {
            // What the portfolio layer refuses (an amount below 1, a price out of range, an
            // instrument it cannot hold) it tells the user itself; the next row is copied all the same.
            _Server.addPortfolioOperation(
                ImportedEntry::operation(XmlText::integerText(row["amount"]), TargetPortfolio, name, ticker,
                                         XmlText::numberText(row["price"]), XmlText::numberText(row["commission"]),
                                         checkedText(row["notes"], "portfolios_operations"),
                                         ImportedEntry::day(row["date"], placeOf("portfolios_operations", row)),
                                         source),
                false);
        });
}

void DataController::copyOrders(SQLiteDbController& otherDatabase, const char* table)
{
    const bool takeProfits = std::string(table) == "take_profit_list";
    forEachSourcePortfolioRow(
        otherDatabase,
        std::string("SELECT rowid AS row_id, idShare, source, activation_limit, amount, commission, date FROM ") + table
            + " WHERE idPortfolio = ?;",
        [this, takeProfits, table](const DataRow& row, const std::string& name, const std::string& ticker,
                                   const std::string& source) {
            // Stored as the document's entries are: one per instrument (the first), a day the
            // calendar has, figures the order dialogs would take, no notes and no alert.
            const double limit = XmlText::numberText(row["activation_limit"]);
            const int amount = XmlText::integerText(row["amount"]);
            const double commission = XmlText::numberText(row["commission"]);
            const boost::gregorian::date day = ImportedEntry::day(row["date"], placeOf(table, row));
            if (takeProfits)
                _Server.addTakeProfit(ImportedEntry::order<TakeProfit>(TargetPortfolio, name, ticker, limit, amount,
                                                                       commission, day, source, std::string()),
                                      false, false);
            else
                _Server.addStopLoss(ImportedEntry::order<StopLoss>(TargetPortfolio, name, ticker, limit, amount,
                                                                   commission, day, source, std::string()),
                                    false, false);
        });
}

} // namespace Dazorez
