#pragma once

#include "controller/SqlValue.h"
#include "model/DataTable.h"

#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace Dazorez {

class SQLiteDbController;

// One statement prepared once and run many times with new values, for the paths that store
// or read many rows (a reply of several hundred thousand quotations). The connection must
// outlive it. One statement object is used by one thread at a time; the connection itself
// may be shared. Failures are logged and thrown as by the connection.
class SQLiteStatement
{
public:
    // The text must hold one statement.
    SQLiteStatement(SQLiteDbController& connection, int line, const std::string& sql);
    ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    // Positions count from 1, as the "?" stand in the text.
    SQLiteStatement& bind(int position, long long value);
    SQLiteStatement& bind(int position, int value) { return bind(position, static_cast<long long>(value)); }
    SQLiteStatement& bind(int position, double value);
    SQLiteStatement& bind(int position, const std::string& value);
    SQLiteStatement& bind(int position, const char* text, int length);
    // The text is not copied: it must stay as it is until run() or query() has returned.
    SQLiteStatement& bindView(int position, std::string_view text);
    SQLiteStatement& bindNull(int position);
    SQLiteStatement& bind(int position, const SqlValue& value);
    SQLiteStatement& bindAll(const SqlParams& values);

    // Runs to the end, ignoring rows; returns the connection's last inserted row id.
    // The bound values are cleared afterwards, ready for the next run.
    long long run();
    // The same for a statement run row after row that binds every one of its values anew before
    // each run: the values are left bound (clearing them would be work thrown away), and a text
    // bound as a view may be gone by then, so the statement must not run again before they are
    // all bound anew.
    void runToRebind();
    // Runs and returns the rows as the connection's query does.
    DataTablePtr query();

    int parameterCount() const;
    const std::string& sql() const { return _Sql; }

private:
    void checkBind(int rc, int position);

    SQLiteDbController& _Connection;
    sqlite3_stmt* _Statement = nullptr;
    int _Line;
    std::string _Sql;
};

} // namespace Dazorez
