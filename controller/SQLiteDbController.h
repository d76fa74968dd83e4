#pragma once

#include "controller/SqlValue.h"
#include "model/DataTable.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace Dazorez {

class SQLiteStatement;
namespace SqliteDetail {
class RowSink;
}

// The one way into an SQLite file: one open connection, opened in serialized mode so that
// every thread may use it. Results come back as tables of texts (an SQL NULL as "NULL").
//
// Every call carries the caller's source line; a failed statement writes
//   ERROR (<line>): query: '<statement>' msg: <database message>
// to the log (quoted values of statements that touch passwords, digests or session ids are
// masked) and then throws DzException with code 2. A file that cannot be opened throws code 1.
//
// Outside values (user input, files, replies, stored texts) reach SQL only as bound "?"
// parameters (the SqlParams forms, or SQLiteStatement) or through quote(); never pasted raw.
class SQLiteDbController
{
public:
    enum class Access { ReadWrite, ReadOnly };

    explicit SQLiteDbController(const std::string& filePath);
    // ReadOnly neither creates the file nor writes to it: for another installation's database,
    // which this program only reads.
    SQLiteDbController(const std::string& filePath, Access access);
    ~SQLiteDbController();
    SQLiteDbController(const SQLiteDbController&) = delete;
    SQLiteDbController& operator=(const SQLiteDbController&) = delete;

    // A file that does not exist is created, readable by its owner only (read-write access).
    void open(const std::string& filePath);

    // Runs the text and returns one row with the column "id": the connection's last inserted
    // row id, taken in the same locked step as the statement so no other thread's insert slips in.
    DataTablePtr execute(int line, const std::string& sql);
    DataTablePtr execute(int line, const std::string& sql, const SqlParams& params);

    // Runs the text as query() does and keeps nothing of it: for the writes of a long reply,
    // which need neither the rows nor the inserted id.
    void executeNoResult(int line, const std::string& sql, const SqlParams& params);

    // Runs the text (several statements separated by ";" run in turn) and returns every row.
    // With parameters, the "?" of all the statements take the values in order.
    DataTablePtr query(int line, const std::string& sql);
    DataTablePtr query(int line, const std::string& sql, const SqlParams& params);

    // The same into a DataTableMemPool of rowNumber rows of columnNumber cells of columnSize
    // bytes (16 when 0). Values longer than a cell are cut; a result with more rows than
    // reserved fails as a statement does.
    DataTablePtr queryPooled(int line, const std::string& sql, int rowNumber, int columnNumber,
                             int columnSize = 16);

    // The same into a DataTableCompact with the columns of the result: for long results of a few
    // short values each, such as the bars of a series. The text must hold one statement. A caller
    // that knows how many rows come (a count taken just before) passes it, and the table is sized
    // once for them.
    DataTablePtr queryCompact(int line, const std::string& sql, const SqlParams& params, int expectedRows = 0);
    // A column that the statement's own condition fixes to one integer for every row (the
    // instrument's id of its bars): the statement leaves it out, and the read puts it in at its
    // position in the table, under its name, with that value in every row.
    struct FixedColumn {
        int position;
        std::string name;
        long long value;
    };
    // The same for "SELECT <columns><rest>", each column "expression" or "expression AS name",
    // with the fixed column put in when one is given: the statement hands each row's cells over
    // itself, which saves a call into it per cell. The table is the one queryCompact gives for
    // that statement.
    DataTablePtr queryCompactCells(int line, const std::vector<std::string>& columns, const std::string& rest,
                                   const SqlParams& params, int expectedRows, const FixedColumn* fixed);

    // The text as an SQL string literal: quotes doubled; a NUL becomes char(0) so that the
    // stored text still equals the value. For the few places that cannot bind.
    static std::string quote(const std::string& text);

    // The statement as the error line shows it: when it names a password, a digest or a session
    // id, every quoted literal in it reads '***'.
    static std::string maskSecrets(const std::string& sql);

    // Moves whenever the file's rows may have changed: a row written through this connection,
    // committed or not, or a transaction another connection committed (as seen by this
    // connection's latest read). Asks the file nothing, so that what was read can be trusted
    // again at no cost while it stays the same.
    struct ChangeStamp {
        long long rowsWritten = -1;
        unsigned fileVersion = 0;
        // A stamp that could not be taken equals none.
        bool operator==(const ChangeStamp& other) const
        {
            return rowsWritten >= 0 && rowsWritten == other.rowsWritten && fileVersion == other.fileVersion;
        }
    };
    ChangeStamp changeStamp() const;

    const std::string& filePath() const { return _FilePath; }
    sqlite3* handle() const { return _Db; }

private:
    friend class SQLiteStatement;
    class StatementCache;
    class CompactScratch;

    [[noreturn]] void fail(int line, const std::string& sql, const std::string& message) const;
    void close();
    void run(int line, const std::string& sql, const SqlParams& params, SqliteDetail::RowSink* sink,
             long long* lastInsertId);
    // names: the columns of the cells the statement passes to the row function, or nullptr for
    // a plain statement; outOfStep is set (and nullptr returned) when its rows came out of step.
    DataTablePtr readCompact(int line, const std::string& sql, const SqlParams& params, int expectedRows,
                             const FixedColumn* fixed, const std::vector<std::string>* names, bool* outOfStep);

    sqlite3* _Db = nullptr;
    std::string _FilePath;
    Access _Access = Access::ReadWrite;
    std::unique_ptr<StatementCache> _Cache;
    std::unique_ptr<CompactScratch> _Scratch;
    bool _CellsFunction = false; // the connection has the function queryCompactCells() reads through
};

} // namespace Dazorez
