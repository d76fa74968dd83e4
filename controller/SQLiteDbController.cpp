#include "controller/SQLiteDbController.h"

#include "controller/SQLiteDbController_p.h"
#include "model/DataTableCompact.h"
#include "model/DataTableMemPool.h"
#include "utilities/DzException.h"
#include "utilities/LogManager.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace Dazorez {

using namespace SqliteDetail;

namespace SqliteDetail {

void RowSink::beginStatement(sqlite3_stmt* statement)
{
    const int count = sqlite3_column_count(statement);
    _Names.clear();
    _Names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(statement, i);
        _Names.emplace_back(name ? name : "");
    }
}

const char* TableSink::row(sqlite3_stmt* statement)
{
    DataRow& r = *_Table.addRow();
    const int count = static_cast<int>(_Names.size());
    for (int i = 0; i < count; ++i) {
        std::string& value = r[_Names[static_cast<std::size_t>(i)]];
        if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
            value.assign("NULL", 4);
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            value.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, i)));
        }
    }
    return nullptr;
}

int stepAll(sqlite3_stmt* statement, RowSink* sink, const char** sinkError)
{
    if (sink)
        sink->beginStatement(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (sink) {
            if (const char* error = sink->row(statement)) {
                *sinkError = error;
                return SQLITE_ABORT;
            }
        }
    }
    return rc;
}

bool onlySeparatorsLeft(const char* p, const char* end)
{
    for (; p < end; ++p) {
        if (*p != ';' && !std::isspace(static_cast<unsigned char>(*p)))
            return false;
    }
    return true;
}

} // namespace SqliteDetail

namespace {

// Fills a pooled table, refusing rows beyond its reservation.
class PooledSink : public RowSink
{
public:
    PooledSink(DataTableMemPool& table, int rowNumber) : _Table(table), _RowNumber(rowNumber) {}
    const char* row(sqlite3_stmt* statement) override
    {
        if (_Table.size() >= _RowNumber)
            return "result has more rows than the table reserves";
        auto* r = static_cast<DataRowMemPool*>(_Table.addRow());
        const int count = static_cast<int>(_Names.size());
        for (int i = 0; i < count; ++i) {
            const std::string& name = _Names[static_cast<std::size_t>(i)];
            if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
                r->set(name, "NULL", 4);
            } else {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                r->set(name, text ? text : "", std::strlen(text ? text : ""));
            }
        }
        return nullptr;
    }

private:
    DataTableMemPool& _Table;
    int _RowNumber;
};

// The text SQLite gives a real of at most two decimal places below a billion: the decimal
// itself, its trailing zeros dropped, and ".0" for a whole number. Such a real is the double
// nearest to that decimal, and its 15 significant digits are the decimal's own with room to
// spare. Returns the length, or 0 for any other value (none is made then).
int shortDecimalText(double value, char* buffer, int size)
{
    if (size < 16 || !(std::fabs(value) < 1e9) || value == 0.0)
        return 0;
    const double hundredths = std::round(value * 100.0);
    if (hundredths / 100.0 != value)
        return 0;
    long long n = static_cast<long long>(hundredths);
    char* p = buffer;
    if (n < 0) {
        *p++ = '-';
        n = -n;
    }
    char digits[16];
    int count = 0;
    for (long long whole = n / 100; whole > 0 || count == 0; whole /= 10)
        digits[count++] = static_cast<char>('0' + whole % 10);
    while (count > 0)
        *p++ = digits[--count];
    *p++ = '.';
    const int cents = static_cast<int>(n % 100);
    *p++ = static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0)
        *p++ = static_cast<char>('0' + cents % 10);
    *p = '\0';
    return static_cast<int>(p - buffer);
}

// SQLite's own text of a real, as sqlite3_column_text gives it. Prices and commissions, the
// reals read in bulk, are mostly short decimals, made here without SQLite's general formatting.
int sqliteRealText(double value, char* buffer, int size)
{
    if (const int length = shortDecimalText(value, buffer, size))
        return length;
    sqlite3_snprintf(size, buffer, "%!.15g", value);
    return static_cast<int>(std::strlen(buffer));
}

// The function a statement calls with a row's cells to have them written into the compact table
// being filled on this thread (see CompactSink::cells()).
const char* const kRowFunction = "dz_compact_row";

// Fills a compact table, made with the columns of the (first) statement. Numbers stay numbers:
// their texts are made only when asked for.
//
// Or, given the columns' names, fills it from the calls of the statement's one result column,
// kRowFunction(the cells...): the cells are then read as the arguments SQLite passes, without a
// call back into the statement (and its lock) for each of them. Each row must then come out of a
// step right after its call; when the statement's plan made its rows first and sorted them after,
// the table is out of step with the result, which outOfStep() tells, and its rows are worthless.
class CompactSink : public RowSink
{
public:
    static constexpr int kRowsWithoutCount = 8192;

    // Without a count the rows go into the scratch table when there is one, emptied first.
    CompactSink(int expectedRows, std::shared_ptr<DataTableCompact> scratch,
                const SQLiteDbController::FixedColumn* fixed, const std::vector<std::string>* names = nullptr)
        : _ExpectedRows(expectedRows), _Scratch(std::move(scratch)), _Fixed(fixed), _Given(names)
    {
    }
    void beginStatement(sqlite3_stmt* statement) override
    {
        RowSink::beginStatement(statement);
        if (_Given)
            _Names = *_Given;
        // The table's columns: the statement's, with the fixed one among them.
        if (_Fixed) {
            const std::size_t at = std::min(_Names.size(), static_cast<std::size_t>(std::max(0, _Fixed->position)));
            _Names.insert(_Names.begin() + static_cast<std::ptrdiff_t>(at), _Fixed->name);
            _FixedAt = static_cast<int>(at);
        }
        if (!table) {
            if (_Scratch && _ExpectedRows <= 0) {
                table = _Scratch;
                table->restart(_Names);
            } else {
                table = std::make_shared<DataTableCompact>(_Names, &sqliteRealText);
            }
            // Without a count, room for a long series at once: room not written to costs no
            // memory, and the table gives back what it did not use in place when it is done,
            // whereas growing step by step would copy every cell written so far at each step.
            table->reserve(_ExpectedRows > 0 ? _ExpectedRows : kRowsWithoutCount);
        }
        _ColumnsDiffer = table->size() > 0 && static_cast<int>(_Names.size()) != table->columnCount();
    }
    const char* row(sqlite3_stmt* statement) override
    {
        if (_ColumnsDiffer)
            return "statements of one compact read differ in their columns";
        if (_Given) {
            if (table->size() != ++_Steps)
                _OutOfStep = true;
            return nullptr;
        }
        return write([statement](int column) { return sqlite3_column_value(statement, column); });
    }
    // A row's cells, as the statement passed them to kRowFunction.
    const char* cells(int count, sqlite3_value** values)
    {
        if (!table || !_Given)
            return "no compact read takes the cells";
        if (count != static_cast<int>(_Given->size()) || _ColumnsDiffer)
            return "the cells do not match the columns of the compact read";
        return write([values](int column) { return values[column]; });
    }
    bool outOfStep() const { return _OutOfStep; }

    std::shared_ptr<DataTableCompact> table;

private:
    // Writes a row whose cell of each (read) column valueAt gives.
    template <typename ValueAt>
    const char* write(const ValueAt& valueAt)
    {
        const int count = static_cast<int>(_Names.size());
        // The whole row's room at once, each cell then written where it lies, through pointers
        // held here rather than read again from the table after every call into the statement.
        DataTableCompact& target = *table;
        const std::size_t first = target.beginRow();
        DataTableCompact::RowCells cells = target.rowCells(first);
        for (int i = 0, column = 0; i < count; ++i) {
            if (i == _FixedAt) {
                cells.putInteger(i, _Fixed->value);
                continue;
            }
            // One call into the statement per cell: the connection's lock is held for the whole
            // read, so the value it hands out is read here without taking the lock again for its
            // type and then for its content, which a long series would pay on every cell.
            sqlite3_value* value = valueAt(column++);
            const std::size_t cell = first + static_cast<std::size_t>(i);
            switch (sqlite3_value_type(value)) {
            case SQLITE_NULL:
                target.putText(cell, i, "NULL", 4);
                break;
            case SQLITE_INTEGER:
                cells.putInteger(i, sqlite3_value_int64(value));
                break;
            case SQLITE_FLOAT:
                cells.putReal(i, sqlite3_value_double(value));
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
                target.putText(cell, i, text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
                break;
            }
            }
        }
        return nullptr;
    }

    int _ExpectedRows;
    std::shared_ptr<DataTableCompact> _Scratch;
    const SQLiteDbController::FixedColumn* _Fixed;
    const std::vector<std::string>* _Given; // the names of the cells kRowFunction takes, or nullptr
    int _FixedAt = -1; // the fixed column's position in the table, -1 for none
    bool _ColumnsDiffer = false;
    int _Steps = 0;
    bool _OutOfStep = false;
};

// The sink a compact read on this thread fills through kRowFunction, while the read runs.
thread_local CompactSink* tCellsTarget = nullptr;

class CellsTarget
{
public:
    explicit CellsTarget(CompactSink* sink) : _Before(tCellsTarget) { tCellsTarget = sink; }
    ~CellsTarget() { tCellsTarget = _Before; }
    CellsTarget(const CellsTarget&) = delete;
    CellsTarget& operator=(const CellsTarget&) = delete;

private:
    CompactSink* _Before;
};

void compactRowFunction(sqlite3_context* context, int count, sqlite3_value** values)
{
    const char* error = tCellsTarget ? tCellsTarget->cells(count, values) : "no compact read is running";
    if (error)
        sqlite3_result_error(context, error, -1);
}

int bindValue(sqlite3_stmt* statement, int position, const SqlValue& value)
{
    switch (value.kind()) {
    case SqlValue::Integer:
        return sqlite3_bind_int64(statement, position, value.integer());
    case SqlValue::Real:
        return sqlite3_bind_double(statement, position, value.real());
    case SqlValue::Text:
        // Not copied: the values outlive the steps of the call that binds them, and the bindings
        // are cleared before the statement is kept for the next call or finalized.
        return sqlite3_bind_text64(statement, position, value.text().data(), value.text().size(),
                                   SQLITE_STATIC, SQLITE_UTF8);
    case SqlValue::Null:
        break;
    }
    return sqlite3_bind_null(statement, position);
}

bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool namesSecret(const std::string& sql)
{
    std::string lower(sql);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"password", "passwd", "digest", "pwd"}) {
        if (lower.find(word) != std::string::npos)
            return true;
    }
    // "sid" only as a word of its own ("sid", "user_sid"), not inside "inside".
    for (std::size_t pos = lower.find("sid"); pos != std::string::npos; pos = lower.find("sid", pos + 1)) {
        const bool startsWord = pos == 0 || !isWordChar(lower[pos - 1]);
        const bool endsWord = pos + 3 >= lower.size() || !isWordChar(lower[pos + 3]);
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

} // namespace

// The table a read of unknown length fills before its rows are copied into a table of exactly
// their size. Reading straight into a table of its own would reserve a long series' room for each
// read and give the rest back afterwards: every read would then write into memory fresh from the
// system, and the pieces given back, lying between the tables kept, would seldom fit the next
// read's room, so that a pass over many series leaves the heap ever larger. Kept by the
// connection for its next read; a read running while another holds it (another thread, a nested
// call) reads into a table of its own.
class SQLiteDbController::CompactScratch
{
public:
    // Beyond this many rows a read keeps the table it filled instead of copying it, and the next
    // read starts a new scratch: a very long series is rare and its room not worth keeping.
    static constexpr int kMostRowsKept = 65536;

    // The scratch table, or nullptr for the connection's first read: that read would write into
    // fresh memory either way, so it fills a table of its own, given back at its size, and saves
    // the copy; the reads after it take the scratch.
    std::shared_ptr<DataTableCompact> take()
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        if (!_Started) {
            _Started = true;
            return nullptr;
        }
        if (!_Table)
            _Table = std::make_shared<DataTableCompact>(std::vector<std::string>{"-"}, &sqliteRealText);
        return std::move(_Table);
    }
    void giveBack(std::shared_ptr<DataTableCompact> table)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _Table = std::move(table);
    }

private:
    std::mutex _Mutex;
    std::shared_ptr<DataTableCompact> _Table;
    bool _Started = false;
};

// Prepared statements of the parameter forms, kept by text. Used only under the connection lock.
// A statement stays in the map while it runs, marked busy, so that the many runs of one text (the
// rows of a reply) cost one look-up each and no allocation; a text run again while its statement
// is busy (a nested call) gets a statement of its own.
class SQLiteDbController::StatementCache
{
public:
    struct Entry {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
    };

    ~StatementCache() { clear(); }
    // The idle statement of the text, now busy; nullptr when there is none.
    Entry* take(const std::string& sql)
    {
        const auto it = _Statements.find(sql);
        if (it == _Statements.end() || it->second.busy)
            return nullptr;
        it->second.busy = true;
        return &it->second;
    }
    // Keeps a newly prepared statement, busy; nullptr when it is not kept (the cache is full or
    // the text already has one), and then the caller finalizes it.
    Entry* keep(const std::string& sql, sqlite3_stmt* statement)
    {
        if (_Statements.size() >= kLimit)
            return nullptr;
        const auto inserted = _Statements.emplace(sql, Entry{statement, true});
        return inserted.second ? &inserted.first->second : nullptr;
    }
    static void giveBack(Entry* entry)
    {
        sqlite3_reset(entry->statement);
        sqlite3_clear_bindings(entry->statement);
        entry->busy = false;
    }
    void clear()
    {
        for (auto& entry : _Statements)
            sqlite3_finalize(entry.second.statement);
        _Statements.clear();
    }

private:
    static constexpr std::size_t kLimit = 128;
    // Node-based: an entry stays where it is while others are added.
    std::unordered_map<std::string, Entry> _Statements;
};

SQLiteDbController::SQLiteDbController(const std::string& filePath)
    : _FilePath(filePath), _Cache(new StatementCache), _Scratch(new CompactScratch)
{
    open(filePath);
}

SQLiteDbController::SQLiteDbController(const std::string& filePath, Access access)
    : _FilePath(filePath), _Access(access), _Cache(new StatementCache), _Scratch(new CompactScratch)
{
    open(filePath);
}

SQLiteDbController::~SQLiteDbController()
{
    close();
}

void SQLiteDbController::close()
{
    if (!_Db)
        return;
    _Cache->clear();
    // The _v2 form waits for statements still held elsewhere instead of failing.
    sqlite3_close_v2(_Db);
    _Db = nullptr;
}

void SQLiteDbController::open(const std::string& filePath)
{
    close();
    _FilePath = filePath;
    const bool readOnly = _Access == Access::ReadOnly;
    if (!readOnly && !filePath.empty() && filePath != ":memory:") {
        // The files hold the user's data and secrets: create them for the owner only. A folder
        // that does not exist is left to SQLite to report.
        const int fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0)
            ::close(fd);
    }
    sqlite3* db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(filePath.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw DzException(__FILE__, __LINE__, DzException::CannotOpenDatabase, message);
    }
    _Db = db;
    // Only statements of the program's own text call it (not a view's or a trigger's). Without
    // it (an SQLite too old for the flag) the reads that would use it read plainly.
    _CellsFunction = sqlite3_create_function_v2(db, kRowFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                                &compactRowFunction, nullptr, nullptr, nullptr)
                     == SQLITE_OK;
}

void SQLiteDbController::fail(int line, const std::string& sql, const std::string& message) const
{
    LogManager::instance()->log("ERROR (" + std::to_string(line) + "): query: '" + maskSecrets(sql) +
                                "' msg: " + message);
    throw DzException(__FILE__, __LINE__, DzException::StatementFailed, message);
}

SQLiteDbController::ChangeStamp SQLiteDbController::changeStamp() const
{
    ChangeStamp stamp;
    if (sqlite3_file_control(_Db, "main", SQLITE_FCNTL_DATA_VERSION, &stamp.fileVersion) != SQLITE_OK)
        return ChangeStamp();
    stamp.rowsWritten = sqlite3_total_changes64(_Db);
    return stamp;
}

DataTablePtr SQLiteDbController::execute(int line, const std::string& sql)
{
    return execute(line, sql, SqlParams());
}

DataTablePtr SQLiteDbController::query(int line, const std::string& sql)
{
    return query(line, sql, SqlParams());
}

DataTablePtr SQLiteDbController::execute(int line, const std::string& sql, const SqlParams& params)
{
    long long id = 0;
    run(line, sql, params, nullptr, &id);
    auto table = std::make_shared<DataTable>();
    (*table->addRow())["id"] = std::to_string(id);
    return table;
}

void SQLiteDbController::executeNoResult(int line, const std::string& sql, const SqlParams& params)
{
    run(line, sql, params, nullptr, nullptr);
}

DataTablePtr SQLiteDbController::query(int line, const std::string& sql, const SqlParams& params)
{
    auto table = std::make_shared<DataTable>();
    TableSink sink(*table);
    run(line, sql, params, &sink, nullptr);
    return table;
}

DataTablePtr SQLiteDbController::queryPooled(int line, const std::string& sql, int rowNumber, int columnNumber,
                                             int columnSize)
{
    auto table = std::make_shared<DataTableMemPool>();
    table->reserve(rowNumber, columnNumber, columnSize);
    PooledSink sink(*table, rowNumber);
    run(line, sql, SqlParams(), &sink, nullptr);
    return table;
}

DataTablePtr SQLiteDbController::queryCompact(int line, const std::string& sql, const SqlParams& params,
                                              int expectedRows)
{
    return readCompact(line, sql, params, expectedRows, nullptr, nullptr, nullptr);
}

DataTablePtr SQLiteDbController::queryCompactCells(int line, const std::vector<std::string>& columns,
                                                   const std::string& rest, const SqlParams& params, int expectedRows,
                                                   const FixedColumn* fixed)
{
    std::vector<std::string> names;
    std::string cells;
    std::string plain;
    for (const std::string& column : columns) {
        const std::size_t as = column.find(" AS ");
        names.push_back(as == std::string::npos ? column : column.substr(as + 4));
        const char* separator = plain.empty() ? "" : ", ";
        cells += separator + (as == std::string::npos ? column : column.substr(0, as));
        plain += separator + column;
    }
    if (_CellsFunction) {
        bool outOfStep = false;
        DataTablePtr table = readCompact(line, std::string("SELECT ") + kRowFunction + "(" + cells + ")" + rest,
                                         params, expectedRows, fixed, &names, &outOfStep);
        if (!outOfStep)
            return table;
    }
    // The plan sorted the rows after making them (or the connection has no function to take
    // them): read them as they come out.
    return readCompact(line, "SELECT " + plain + rest, params, expectedRows, fixed, nullptr, nullptr);
}

DataTablePtr SQLiteDbController::readCompact(int line, const std::string& sql, const SqlParams& params,
                                             int expectedRows, const FixedColumn* fixed,
                                             const std::vector<std::string>* names, bool* outOfStep)
{
    std::shared_ptr<DataTableCompact> scratch = expectedRows > 0 ? nullptr : _Scratch->take();
    CompactSink sink(expectedRows, scratch, fixed, names);
    try {
        const CellsTarget target(names ? &sink : tCellsTarget);
        run(line, sql, params, &sink, nullptr);
    } catch (...) {
        if (scratch)
            _Scratch->giveBack(std::move(scratch));
        throw;
    }
    if (sink.outOfStep()) {
        if (scratch)
            _Scratch->giveBack(std::move(scratch));
        *outOfStep = true;
        return nullptr;
    }
    if (!sink.table) {
        if (scratch)
            _Scratch->giveBack(std::move(scratch));
        return std::make_shared<DataTable>();
    }
    if (scratch && sink.table == scratch) {
        if (scratch->size() <= CompactScratch::kMostRowsKept) {
            DataTablePtr copy = scratch->exactCopy();
            _Scratch->giveBack(std::move(scratch));
            return copy;
        }
        // Kept by the caller, sized in place; the next read starts a scratch of its own.
    } else if (scratch) {
        _Scratch->giveBack(std::move(scratch));
    }
    sink.table->shrink();
    return sink.table;
}

void SQLiteDbController::run(int line, const std::string& sql, const SqlParams& params, RowSink* sink,
                             long long* lastInsertId)
{
    // SQLite stops reading a text at a NUL: whatever followed it would silently not run.
    if (std::memchr(sql.data(), '\0', sql.size()))
        fail(line, sql, "statement text holds a NUL character");

    if (!_Db) // a failed open() leaves the object without a connection
        fail(line, sql, "database is not open");

    ConnectionLock lock(_Db);
    const char* const begin = sql.data();
    const char* const end = begin + sql.size();
    const char* p = begin;
    std::size_t used = 0;
    while (p < end) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = end;
        StatementCache::Entry* cached = nullptr;
        if (p == begin && !params.empty())
            cached = _Cache->take(sql);
        if (cached) {
            statement = cached->statement;
        } else {
            if (sqlite3_prepare_v2(_Db, p, static_cast<int>(end - p), &statement, &tail) != SQLITE_OK)
                fail(line, sql, sqlite3_errmsg(_Db));
            if (!statement) { // blanks or a comment
                p = tail;
                continue;
            }
            if (p == begin && !params.empty() && onlySeparatorsLeft(tail, end))
                cached = _Cache->keep(sql, statement);
        }
        // Back to the cache when it is kept there, finalized otherwise, also when a step throws.
        struct Holder {
            sqlite3_stmt* statement;
            StatementCache::Entry* cached;
            ~Holder()
            {
                if (cached)
                    StatementCache::giveBack(cached);
                else
                    sqlite3_finalize(statement);
            }
        } holder{statement, cached};

        const int count = sqlite3_bind_parameter_count(statement);
        const bool last = onlySeparatorsLeft(tail, end);
        if (used + static_cast<std::size_t>(count) > params.size() ||
            (last && used + static_cast<std::size_t>(count) != params.size()))
            fail(line, sql, "the number of values does not match the statement's parameters");
        for (int i = 1; i <= count; ++i) {
            if (bindValue(statement, i, params[used++]) != SQLITE_OK)
                fail(line, sql, sqlite3_errmsg(_Db));
        }

        const char* sinkError = nullptr;
        const int rc = stepAll(statement, sink, &sinkError);
        if (sinkError)
            fail(line, sql, sinkError);
        if (rc != SQLITE_DONE)
            fail(line, sql, sqlite3_errmsg(_Db));
        p = tail;
    }
    if (used != params.size())
        fail(line, sql, "the number of values does not match the statement's parameters");
    if (lastInsertId)
        *lastInsertId = sqlite3_last_insert_rowid(_Db);
}

std::string SQLiteDbController::quote(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 2);
    const bool hasNul = text.find('\0') != std::string::npos;
    if (hasNul)
        out += '(';
    out += '\'';
    for (char c : text) {
        if (c == '\0') {
            out += "'||char(0)||'";
        } else {
            if (c == '\'')
                out += '\'';
            out += c;
        }
    }
    out += '\'';
    if (hasNul)
        out += ')';
    return out;
}

std::string SQLiteDbController::maskSecrets(const std::string& sql)
{
    if (!namesSecret(sql))
        return sql;
    std::string out;
    out.reserve(sql.size());
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        out += c;
        if (c != '\'' && c != '"')
            continue;
        // Skip to the closing quote; a doubled quote stays inside the literal.
        std::size_t j = i + 1;
        while (j < sql.size()) {
            if (sql[j] == c) {
                if (j + 1 < sql.size() && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        out += "***";
        if (j < sql.size())
            out += c;
        i = j;
    }
    return out;
}

} // namespace Dazorez
