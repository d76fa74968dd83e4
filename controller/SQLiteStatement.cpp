#include "controller/SQLiteStatement.h"

#include "controller/SQLiteDbController.h"
#include "controller/SQLiteDbController_p.h"

#include <sqlite3.h>

#include <cstring>

namespace Dazorez {

using namespace SqliteDetail;

SQLiteStatement::SQLiteStatement(SQLiteDbController& connection, int line, const std::string& sql)
    : _Connection(connection), _Line(line), _Sql(sql)
{
    if (std::memchr(sql.data(), '\0', sql.size()))
        _Connection.fail(line, sql, "statement text holds a NUL character");
    sqlite3* db = _Connection.handle();
    if (!db)
        _Connection.fail(line, sql, "database is not open");
    ConnectionLock lock(db);
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_Statement, &tail) != SQLITE_OK)
        _Connection.fail(line, sql, sqlite3_errmsg(db));
    if (!_Statement)
        _Connection.fail(line, sql, "statement text holds no statement");
    // Preparing takes only the first statement; refuse rather than silently drop the rest.
    if (!onlySeparatorsLeft(tail, sql.data() + sql.size())) {
        sqlite3_finalize(_Statement);
        _Statement = nullptr;
        _Connection.fail(line, sql, "statement text holds more than one statement");
    }
}

SQLiteStatement::~SQLiteStatement()
{
    sqlite3_finalize(_Statement);
}

void SQLiteStatement::checkBind(int rc, int position)
{
    if (rc != SQLITE_OK)
        _Connection.fail(_Line, _Sql, std::string(sqlite3_errstr(rc)) + " (value " + std::to_string(position) + ")");
}

SQLiteStatement& SQLiteStatement::bind(int position, long long value)
{
    checkBind(sqlite3_bind_int64(_Statement, position, value), position);
    return *this;
}

SQLiteStatement& SQLiteStatement::bind(int position, double value)
{
    checkBind(sqlite3_bind_double(_Statement, position, value), position);
    return *this;
}

SQLiteStatement& SQLiteStatement::bind(int position, const std::string& value)
{
    checkBind(sqlite3_bind_text64(_Statement, position, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
              position);
    return *this;
}

SQLiteStatement& SQLiteStatement::bind(int position, const char* text, int length)
{
    checkBind(sqlite3_bind_text(_Statement, position, text, length, SQLITE_TRANSIENT), position);
    return *this;
}

SQLiteStatement& SQLiteStatement::bindView(int position, std::string_view text)
{
    // An empty view may point nowhere; SQLite would bind that as NULL, not as the empty text.
    const char* data = text.data() ? text.data() : "";
    checkBind(sqlite3_bind_text64(_Statement, position, data, text.size(), SQLITE_STATIC, SQLITE_UTF8), position);
    return *this;
}

SQLiteStatement& SQLiteStatement::bindNull(int position)
{
    checkBind(sqlite3_bind_null(_Statement, position), position);
    return *this;
}

SQLiteStatement& SQLiteStatement::bind(int position, const SqlValue& value)
{
    switch (value.kind()) {
    case SqlValue::Integer:
        return bind(position, value.integer());
    case SqlValue::Real:
        return bind(position, value.real());
    case SqlValue::Text:
        return bind(position, value.text());
    case SqlValue::Null:
        break;
    }
    return bindNull(position);
}

SQLiteStatement& SQLiteStatement::bindAll(const SqlParams& values)
{
    if (static_cast<int>(values.size()) != parameterCount())
        _Connection.fail(_Line, _Sql, "the number of values does not match the statement's parameters");
    for (std::size_t i = 0; i < values.size(); ++i)
        bind(static_cast<int>(i) + 1, values[i]);
    return *this;
}

int SQLiteStatement::parameterCount() const
{
    return sqlite3_bind_parameter_count(_Statement);
}

long long SQLiteStatement::run()
{
    sqlite3* db = _Connection.handle();
    ConnectionLock lock(db);
    const char* sinkError = nullptr;
    const int rc = stepAll(_Statement, nullptr, &sinkError);
    const long long id = sqlite3_last_insert_rowid(db);
    const std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
    sqlite3_reset(_Statement);
    sqlite3_clear_bindings(_Statement);
    if (rc != SQLITE_DONE)
        _Connection.fail(_Line, _Sql, message);
    return id;
}

void SQLiteStatement::runToRebind()
{
    sqlite3* db = _Connection.handle();
    ConnectionLock lock(db);
    const int rc = stepAll(_Statement, nullptr, nullptr);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(_Statement);
        return;
    }
    const std::string message = sqlite3_errmsg(db);
    sqlite3_reset(_Statement);
    sqlite3_clear_bindings(_Statement);
    _Connection.fail(_Line, _Sql, message);
}

DataTablePtr SQLiteStatement::query()
{
    auto table = std::make_shared<DataTable>();
    TableSink sink(*table);
    sqlite3* db = _Connection.handle();
    ConnectionLock lock(db);
    const char* sinkError = nullptr;
    const int rc = stepAll(_Statement, &sink, &sinkError);
    const std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
    sqlite3_reset(_Statement);
    sqlite3_clear_bindings(_Statement);
    if (rc != SQLITE_DONE)
        _Connection.fail(_Line, _Sql, message);
    return table;
}

} // namespace Dazorez
