#pragma once

// Details shared by the connection and its prepared statements.

#include "model/DataTable.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace Dazorez {
namespace SqliteDetail {

// Holds the connection's own (recursive) mutex, so that a statement's steps, its error text
// and the last insert id belong together even while other threads use the connection.
class ConnectionLock
{
public:
    explicit ConnectionLock(sqlite3* db) : _Mutex(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(_Mutex); }
    ~ConnectionLock() { sqlite3_mutex_leave(_Mutex); }
    ConnectionLock(const ConnectionLock&) = delete;
    ConnectionLock& operator=(const ConnectionLock&) = delete;

private:
    sqlite3_mutex* _Mutex;
};

// Receives the rows of the statements of one text.
class RowSink
{
public:
    virtual ~RowSink() = default;
    virtual void beginStatement(sqlite3_stmt* statement);
    // Returns an error text to stop with, or nullptr to go on.
    virtual const char* row(sqlite3_stmt* statement) = 0;

protected:
    std::vector<std::string> _Names;
};

// Fills a plain table: one row per result row, every column under its name as text.
class TableSink : public RowSink
{
public:
    explicit TableSink(DataTable& table) : _Table(table) {}
    const char* row(sqlite3_stmt* statement) override;

private:
    DataTable& _Table;
};

// Steps the statement to its end; SQLITE_DONE, or the failing result code.
int stepAll(sqlite3_stmt* statement, RowSink* sink, const char** sinkError);

// True when only blanks and ";" are left of a statement text.
bool onlySeparatorsLeft(const char* p, const char* end);

} // namespace SqliteDetail
} // namespace Dazorez
