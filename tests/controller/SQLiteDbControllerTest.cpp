#include "controller/SQLiteDbController.h"
#include "controller/SQLiteStatement.h"
#include "model/DataTableCompact.h"
#include "model/DataTableMemPool.h"
#include "utilities/DzException.h"
#include "utilities/LogManager.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

using namespace Dazorez;

namespace {

class SQLiteDbControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        _LogPath = path("log.txt");
        LogManager::instance()->init(_LogPath);
        _Db.reset(new SQLiteDbController(path("test.dat")));
        _Db->query(__LINE__, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, value TEXT);");
    }
    void TearDown() override { LogManager::instance()->init("/dev/null"); }

    std::string path(const char* name) const { return _Dir.filePath(name).toStdString(); }

    std::vector<std::string> logLines() const
    {
        std::ifstream in(_LogPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(line.find("    ") + 4)); // drop the time stamp
        return lines;
    }

    int rowCount() { return std::stoi((*_Db->query(__LINE__, "SELECT COUNT(*) AS n FROM t;")->row(0))["n"]); }

    QTemporaryDir _Dir;
    std::string _LogPath;
    std::unique_ptr<SQLiteDbController> _Db;
};

TEST_F(SQLiteDbControllerTest, ExecuteReturnsTheLastInsertedRowIdWhateverTheStatement)
{
    EXPECT_EQ((*_Db->execute(__LINE__, "UPDATE t SET name = 'x';")->row(0))["id"], "0");
    EXPECT_EQ((*_Db->execute(__LINE__, "INSERT INTO t (name) VALUES ('a');")->row(0))["id"], "1");
    DataTablePtr second = _Db->execute(__LINE__, "INSERT INTO t (id, name) VALUES (1523, 'b');");
    ASSERT_EQ(second->size(), 1);
    EXPECT_EQ(second->columnCount(), 1);
    EXPECT_EQ(second->getColumnName(0), "id");
    EXPECT_EQ((*second->row(0))["id"], "1523");
    EXPECT_EQ((*_Db->execute(__LINE__, "UPDATE t SET value = 'v' WHERE id = 1;")->row(0))["id"], "1523");
    EXPECT_EQ((*_Db->execute(__LINE__, "INSERT INTO t (name) VALUES (?);", {"c"})->row(0))["id"], "1524");
}

TEST_F(SQLiteDbControllerTest, QueryReturnsEveryRowAsTextInDatabaseOrder)
{
    _Db->query(__LINE__, "INSERT INTO t (id, name, value) VALUES (1, 'one', NULL);"
                         "INSERT INTO t (id, name, value) VALUES (2, 'two', 'NULL');"
                         "INSERT INTO t (id, name, value) VALUES (3, 'three', 2.5);");
    DataTablePtr all = _Db->query(__LINE__, "SELECT id, name, value, id * 1.5 AS half FROM t ORDER BY id;");
    ASSERT_EQ(all->size(), 3);
    EXPECT_EQ(all->getColumnName(0), "id");
    EXPECT_EQ(all->getColumnName(3), "half");
    const DataRow& first = *all->row(0);
    EXPECT_EQ(first["name"], "one");
    EXPECT_EQ(first["value"], "NULL"); // an SQL NULL reads as the stored text "NULL" does
    EXPECT_EQ((*all->row(1))["value"], "NULL");
    EXPECT_EQ((*all->row(2))["value"], "2.5");
    EXPECT_EQ((*all->row(2))["half"], "4.5");

    DataTablePtr none = _Db->query(__LINE__, "SELECT * FROM t WHERE id > 100;");
    EXPECT_EQ(none->size(), 0);
    EXPECT_EQ(none->columnCount(), 0);

    // Two result columns of one name: one column, in the first one's place, holding the later value.
    DataTablePtr twice = _Db->query(__LINE__, "SELECT id AS x, name, value AS x FROM t WHERE id = 1;");
    ASSERT_EQ(twice->size(), 1);
    EXPECT_EQ(twice->columnCount(), 2);
    EXPECT_EQ(twice->getColumnName(0), "x");
    EXPECT_EQ((*twice->row(0))["x"], "NULL");

    // Several statements in one text: the rows of all of them, in order.
    DataTablePtr both = _Db->query(__LINE__, "SELECT name FROM t WHERE id = 1; SELECT name FROM t WHERE id = 3;");
    ASSERT_EQ(both->size(), 2);
    EXPECT_EQ((*both->row(1))["name"], "three");
}

TEST_F(SQLiteDbControllerTest, FailedStatementIsLoggedOnceWithTheCallersLineThenThrown)
{
    const std::string sql = "INSERT INTO t (name) VALUES ('it''s'); SELECT * FROM missing WHERE name = 'x';"
                            " INSERT INTO t (name) VALUES ('never');";
    try {
        _Db->query(4242, sql);
        FAIL() << "no exception";
    } catch (const DzException& e) {
        EXPECT_EQ(e.code(), DzException::StatementFailed);
        EXPECT_STREQ(e.what(), "no such table: missing");
    }
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "ERROR (4242): query: '" + sql + "' msg: no such table: missing");
    // The statement before the failing one stays done; the one after it never runs.
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(SQLiteDbControllerTest, SecretsNeverReachTheLog)
{
    EXPECT_THROW(_Db->query(7, "UPDATE users SET password_digest = 'd41d8cd9' WHERE login = \"jan\";"), DzException);
    EXPECT_THROW(_Db->execute(8, "INSERT INTO nowhere (login, pass) VALUES (?, ?);", {"jan", "hunter2"}), DzException);
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ERROR (7): query: 'UPDATE users SET password_digest = '***' WHERE login = \"***\";' "
                        "msg: no such table: users");
    EXPECT_EQ(lines[1].find("hunter2"), std::string::npos);
    EXPECT_NE(lines[1].find("VALUES (?, ?)"), std::string::npos);
}

TEST(SQLiteDbControllerMaskTest, MasksQuotedValuesOnlyInStatementsAboutSecrets)
{
    const struct {
        const char* sql;
        const char* logged;
    } cases[] = {
        {"SELECT * FROM t WHERE name = 'inside'", "SELECT * FROM t WHERE name = 'inside'"},
        {"UPDATE accounts SET sid = 'abc' WHERE id = 3", "UPDATE accounts SET sid = '***' WHERE id = 3"},
        {"UPDATE accounts SET user_sid = 'a''b' WHERE x = 'y'", "UPDATE accounts SET user_sid = '***' WHERE x = '***'"},
        {"INSERT INTO options VALUES ('proxy_user_password', 'p;w\"d')",
         "INSERT INTO options VALUES ('***', '***')"},
        {"UPDATE u SET digest = 'unterminated", "UPDATE u SET digest = '***"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SQLiteDbController::maskSecrets(c.sql), c.logged) << c.sql;
}

// Values that must never change what a statement does, and must come back as they went in.
const std::vector<std::string>& hostileValues()
{
    static const std::vector<std::string> values = {
        "it's", "say \"hi\"", "a;b", "x'); DELETE FROM t; --", "line\nbreak", std::string("nul\0inside", 10),
        "zażółć gęślą jaźń", "", "NULL", "?", "\\",
    };
    return values;
}

TEST_F(SQLiteDbControllerTest, BoundValuesRoundTripAndTouchNoOtherRow)
{
    _Db->execute(__LINE__, "INSERT INTO t (id, name, value) VALUES (1000, 'keep', 'kept');");
    for (const std::string& v : hostileValues()) {
        const std::string id = (*_Db->execute(__LINE__, "INSERT INTO t (name, value) VALUES (?, ?);", {v, v})->row(0))["id"];
        DataTablePtr back = _Db->query(__LINE__, "SELECT name, value FROM t WHERE id = ? AND name = ?;", {std::stoll(id), v});
        ASSERT_EQ(back->size(), 1) << v;
        EXPECT_EQ((*back->row(0))["value"], v);
    }
    EXPECT_EQ(rowCount(), static_cast<int>(hostileValues().size()) + 1);
    EXPECT_EQ((*_Db->query(__LINE__, "SELECT value FROM t WHERE id = 1000;")->row(0))["value"], "kept");

    DataTablePtr typed = _Db->query(__LINE__, "SELECT ? AS i, ? AS r, ? AS n, typeof(?) AS k;",
                                    {42, 0.25, nullptr, SqlValue(7LL)});
    EXPECT_EQ((*typed->row(0))["i"], "42");
    EXPECT_EQ((*typed->row(0))["r"], "0.25");
    EXPECT_EQ((*typed->row(0))["n"], "NULL");
    EXPECT_EQ((*typed->row(0))["k"], "integer");
}

TEST_F(SQLiteDbControllerTest, QuotedValuesRoundTripAndTouchNoOtherRow)
{
    EXPECT_EQ(SQLiteDbController::quote("it's"), "'it''s'");
    _Db->execute(__LINE__, "INSERT INTO t (id, name, value) VALUES (1000, 'keep', 'kept');");
    for (const std::string& v : hostileValues()) {
        const std::string q = SQLiteDbController::quote(v);
        _Db->query(__LINE__, "INSERT INTO t (name, value) VALUES (" + q + ", " + q + ");");
        DataTablePtr back = _Db->query(__LINE__, "SELECT value FROM t WHERE name = " + q + ";");
        ASSERT_EQ(back->size(), 1) << v;
        EXPECT_EQ((*back->row(0))["value"], v);
    }
    EXPECT_EQ(rowCount(), static_cast<int>(hostileValues().size()) + 1);
}

TEST_F(SQLiteDbControllerTest, RefusesTextsThatWouldRunOtherThanTheyRead)
{
    // A NUL ends the text for SQLite: the WHERE behind it would silently be dropped.
    _Db->execute(__LINE__, "INSERT INTO t (name) VALUES ('a');");
    EXPECT_THROW(_Db->query(__LINE__, std::string("DELETE FROM t\0 WHERE id = 99;", 30)), DzException);
    // Values that do not match the placeholders run nothing.
    EXPECT_THROW(_Db->query(__LINE__, "DELETE FROM t WHERE id = ? OR name = ?;", {1}), DzException);
    EXPECT_THROW(_Db->query(__LINE__, "DELETE FROM t WHERE id = ?;", {1, 2}), DzException);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(logLines().size(), 3u);
}

TEST_F(SQLiteDbControllerTest, OpeningCreatesOwnerOnlyFilesAndReportsMissingFolders)
{
    struct stat st {};
    ASSERT_EQ(::stat(path("test.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    try {
        SQLiteDbController bad(path("no/such/folder/x.dat"));
        FAIL() << "opened";
    } catch (const DzException& e) {
        EXPECT_EQ(e.code(), DzException::CannotOpenDatabase);
        EXPECT_STREQ(e.what(), "unable to open database file");
    }
    EXPECT_TRUE(logLines().empty());
}

TEST_F(SQLiteDbControllerTest, PreparedStatementRunsManyTimesWithNewValues)
{
    SQLiteStatement insert(*_Db, __LINE__, "INSERT INTO t (name, value) VALUES (?, ?);");
    EXPECT_EQ(insert.parameterCount(), 2);
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(insert.bind(1, "n" + std::to_string(i)).bind(2, i * 0.5).run(), i);
    // Bindings are cleared after each run.
    EXPECT_EQ(insert.run(), 101);
    SQLiteStatement select(*_Db, __LINE__, "SELECT name, value FROM t WHERE id = ?;");
    DataTablePtr row = select.bindAll({7}).query();
    ASSERT_EQ(row->size(), 1);
    EXPECT_EQ((*row->row(0))["name"], "n7");
    EXPECT_EQ((*row->row(0))["value"], "3.5");
    EXPECT_EQ((*select.bind(1, 101).query()->row(0))["name"], "NULL");

    EXPECT_THROW(insert.bind(3, 1), DzException);
    EXPECT_THROW(SQLiteStatement(*_Db, __LINE__, "SELECT 1; DELETE FROM t;"), DzException);
    EXPECT_THROW(SQLiteStatement(*_Db, 77, "SELEC 1"), DzException);
    EXPECT_EQ(rowCount(), 101);
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "ERROR (77): query: 'SELEC 1' msg: near \"SELEC\": syntax error");
}

TEST_F(SQLiteDbControllerTest, PooledQueryFillsCellsAndRefusesRowsBeyondItsReservation)
{
    _Db->query(__LINE__, "INSERT INTO t (name, value) VALUES ('short', NULL);"
                         "INSERT INTO t (name, value) VALUES ('a value far longer than its cell', '2');");
    DataTablePtr pooled = _Db->queryPooled(__LINE__, "SELECT name, value FROM t ORDER BY id;", 2, 2, 8);
    ASSERT_EQ(pooled->size(), 2);
    EXPECT_STREQ(pooled->row(0)->get("value"), "NULL");
    EXPECT_STREQ(pooled->row(1)->get("name"), "a value");
    EXPECT_STREQ(pooled->row(1)->get("value"), "2");

    EXPECT_THROW(_Db->queryPooled(31, "SELECT name FROM t;", 1, 1), DzException);
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "ERROR (31): query: 'SELECT name FROM t;' msg: result has more rows than the table reserves");
}

TEST_F(SQLiteDbControllerTest, CompactReadsInARowEachKeepTheirOwnRows)
{
    _Db->query(__LINE__, "CREATE TABLE bars (id INTEGER PRIMARY KEY, date TEXT, close REAL);");
    for (int i = 1; i <= 30; ++i)
        _Db->query(__LINE__, "INSERT INTO bars (date, close) VALUES (?, ?);",
                   {"2012-05-" + std::to_string(i < 10 ? 0 : i / 10) + std::to_string(i % 10), i + 0.25});
    // Without a count, with one, a failed read, an empty result and other columns, one after another:
    // every table handed out holds only its own read's rows.
    const DataTablePtr first = _Db->queryCompact(__LINE__, "SELECT date, close FROM bars WHERE id <= ? ORDER BY id;", {20});
    const DataTablePtr counted = _Db->queryCompact(__LINE__, "SELECT date FROM bars WHERE id > 28 ORDER BY id;", {}, 2);
    EXPECT_THROW(_Db->queryCompact(__LINE__, "SELECT nothing FROM bars;", {}), DzException);
    const DataTablePtr none = _Db->queryCompact(__LINE__, "SELECT date FROM bars WHERE id > 100;", {});
    const DataTablePtr second = _Db->queryCompact(__LINE__, "SELECT close, id FROM bars WHERE id > 25 ORDER BY id;", {});

    ASSERT_EQ(first->size(), 20);
    EXPECT_EQ(first->columnCount(), 2);
    for (int r = 0; r < 20; ++r) {
        const std::string day = std::to_string(r + 1 < 10 ? 0 : (r + 1) / 10) + std::to_string((r + 1) % 10);
        EXPECT_EQ((*first->row(r))["date"], "2012-05-" + day);
        EXPECT_EQ((*first->row(r))["close"], std::to_string(r + 1) + ".25");
    }
    ASSERT_EQ(counted->size(), 2);
    EXPECT_EQ((*counted->row(1))["date"], "2012-05-30");
    EXPECT_EQ(none->size(), 0);
    ASSERT_EQ(second->size(), 5);
    EXPECT_EQ(second->getColumnName(1), "id");
    EXPECT_EQ((*second->row(0))["close"], "26.25");
    EXPECT_EQ((*second->row(4))["id"], "30");
}

TEST_F(SQLiteDbControllerTest, CompactReadsOfAFreshConnectionKeepTheirRowsAndNoSpareRoom)
{
    // Texts that end alike but differ before, and one repeated from the row above.
    _Db->query(__LINE__, "CREATE TABLE d (id INTEGER PRIMARY KEY, day TEXT, v REAL);");
    _Db->query(__LINE__, "INSERT INTO d (day, v) VALUES ('2012-05-31', 1.5), ('2012-06-01', 2.5), "
                         "('2012-06-01', 3.5), ('2013-06-01', 4.5), ('2013-06-11', 5.5);");
    const std::vector<std::string> days = {"2012-05-31", "2012-06-01", "2012-06-01", "2013-06-01", "2013-06-11"};
    const std::string sql = "SELECT day, v FROM d WHERE id >= ? ORDER BY id;";
    // The connection's first read, then two more through the same statement: none of the tables
    // handed out is written by a later read.
    const DataTablePtr first = _Db->queryCompact(__LINE__, sql, {1});
    const DataTablePtr second = _Db->queryCompact(__LINE__, sql, {2});
    const DataTablePtr third = _Db->queryCompact(__LINE__, sql, {4});
    // Before any text is made from its numbers: a read without a count reserves room for
    // thousands of rows at first; what it hands out holds its five rows' room, well under the
    // 8 KiB that the cells of a few hundred rows would take.
    auto* compact = dynamic_cast<DataTableCompact*>(first.get());
    ASSERT_NE(compact, nullptr);
    EXPECT_LT(compact->memoryBytes(), 8192u);
    const std::vector<std::pair<DataTablePtr, int>> reads = {{first, 1}, {second, 2}, {third, 4}};
    for (const auto& read : reads) {
        const DataTable& table = *read.first;
        ASSERT_EQ(table.size(), 6 - read.second);
        for (int r = 0; r < table.size(); ++r) {
            const int id = read.second + r;
            EXPECT_STREQ(table.row(r)->get(std::string("day")), days[static_cast<std::size_t>(id - 1)].c_str())
                << "from " << read.second << ", row " << r;
            EXPECT_STREQ(table.row(r)->get(std::string("v")), (std::to_string(id) + ".5").c_str());
        }
    }
}

TEST_F(SQLiteDbControllerTest, CompactReadsPutAFixedColumnInAtItsPosition)
{
    // The statement leaves the fixed column out; the table holds it at its position with the
    // value in every row, first, between, last and past the end, and with texts beside it.
    _Db->query(__LINE__, "CREATE TABLE f (id INTEGER PRIMARY KEY, day TEXT, v REAL);");
    _Db->query(__LINE__, "INSERT INTO f (day, v) VALUES ('2012-05-02', 1.5), ('2012-05-03', NULL);");
    struct Case {
        int position;
        const char* columns;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {0, "owner,id,day,v", {"77|1|2012-05-02|1.5", "77|2|2012-05-03|NULL"}},
        {1, "id,owner,day,v", {"1|77|2012-05-02|1.5", "2|77|2012-05-03|NULL"}},
        {3, "id,day,v,owner", {"1|2012-05-02|1.5|77", "2|2012-05-03|NULL|77"}},
        {9, "id,day,v,owner", {"1|2012-05-02|1.5|77", "2|2012-05-03|NULL|77"}},
    };
    for (const Case& c : cases) {
        // With and without a count beforehand: a sized table and the connection's scratch.
        for (const int expected : {0, 2}) {
            const SQLiteDbController::FixedColumn fixed{c.position, "owner", 77};
            const DataTablePtr table = _Db->queryCompactCells(__LINE__, {"id", "day", "v"},
                                                              " FROM f WHERE id > ? ORDER BY id;", {0}, expected, &fixed);
            SCOPED_TRACE(std::to_string(c.position) + " / " + std::to_string(expected));
            ASSERT_EQ(table->size(), 2);
            std::string columns;
            for (int i = 0; i < table->columnCount(); ++i)
                columns += (i ? "," : "") + table->getColumnName(i);
            EXPECT_EQ(columns, c.columns);
            for (int r = 0; r < 2; ++r) {
                std::string row;
                for (int i = 0; i < table->columnCount(); ++i)
                    row += (i ? "|" : "") + std::string(table->row(r)->get(table->getColumnName(i)));
                EXPECT_EQ(row, c.rows[static_cast<std::size_t>(r)]);
            }
        }
    }
}

TEST_F(SQLiteDbControllerTest, CompactReadsKeepEveryKindOfCellInItsOwnColumn)
{
    // Rows mixing an SQL NULL, integers, reals, texts, an empty text and a text repeated from the
    // row above, in every column position: each cell comes back as its own text.
    _Db->query(__LINE__, "CREATE TABLE m (id INTEGER PRIMARY KEY, a, b, c, d);");
    _Db->query(__LINE__, "INSERT INTO m (a, b, c, d) VALUES (NULL, 7, 2.5, 'x');"
                         "INSERT INTO m (a, b, c, d) VALUES ('x', NULL, -3, '');"
                         "INSERT INTO m (a, b, c, d) VALUES ('x', 'NULL', 1e300, 'x');"
                         "INSERT INTO m (a, b, c, d) VALUES (4.0, '', 'y', NULL);");
    const DataTablePtr table = _Db->queryCompact(__LINE__, "SELECT a, b, c, d, id FROM m WHERE id > ? ORDER BY id;", {0});
    const std::vector<std::vector<std::string>> expected = {{"NULL", "7", "2.5", "x", "1"},
                                                            {"x", "NULL", "-3", "", "2"},
                                                            {"x", "NULL", "1.0e+300", "x", "3"},
                                                            {"4.0", "", "y", "NULL", "4"}};
    ASSERT_EQ(table->size(), 4);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            const std::string column = table->getColumnName(c);
            EXPECT_EQ(std::string(table->row(r)->get(column)), expected[r][c]) << "row " << r << ", " << column;
        }
    }
}

// Every cell of a table as "column=text" in column order, rows joined by " / ".
std::string tableText(const DataTable& table)
{
    std::string text;
    for (int r = 0; r < table.size(); ++r) {
        text += r ? " / " : "";
        for (int c = 0; c < table.columnCount(); ++c) {
            const std::string column = table.getColumnName(c);
            text += (c ? "," : "") + column + "=" + table.row(r)->get(column);
        }
    }
    return text;
}

TEST_F(SQLiteDbControllerTest, CompactReadsOfCellsHandedOverByTheStatementKeepEveryCellAndTheOrder)
{
    // Cells of every kind, a column under another name, a fixed column at several positions, with
    // and without a count; the rows stored out of date order, read in date order by way of the
    // index and by a plan that sorts (no index on the column): the rows come in date order.
    _Db->query(__LINE__, "CREATE TABLE q (id INTEGER PRIMARY KEY, owner INTEGER, day TEXT, v, w);");
    _Db->query(__LINE__, "CREATE INDEX q_owner_day ON q (owner, day);");
    _Db->query(__LINE__, "INSERT INTO q (owner, day, v, w) VALUES (5, '2012-05-03', 2.5, NULL), "
                         "(5, '2012-05-01', 7, 'x'), (6, '2012-05-02', 1.0, 'y'), (5, '2012-05-02', '', -1.25);");
    const std::string rows = "day=2012-05-01,v=7,w=x / day=2012-05-02,v=,w=-1.25 / day=2012-05-03,v=2.5,w=NULL";
    struct Case {
        std::vector<std::string> columns;
        const char* rest;
        int fixedAt; // -1: none
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"day", "v", "w"}, " FROM q WHERE owner = ? ORDER BY day ASC;", -1, rows},
        {{"day", "v", "w"}, " FROM q WHERE owner + 0 = ? ORDER BY day ASC;", -1, rows},
        {{"day", "v AS price", "w"}, " FROM q WHERE owner = ? ORDER BY day ASC;", -1,
         "day=2012-05-01,price=7,w=x / day=2012-05-02,price=,w=-1.25 / day=2012-05-03,price=2.5,w=NULL"},
        {{"day", "v", "w"}, " FROM q WHERE owner = ? ORDER BY day ASC;", 0,
         "owner=5,day=2012-05-01,v=7,w=x / owner=5,day=2012-05-02,v=,w=-1.25 / owner=5,day=2012-05-03,v=2.5,w=NULL"},
        {{"day", "v", "w"}, " FROM q WHERE owner + 0 = ? ORDER BY day ASC;", 3,
         "day=2012-05-01,v=7,w=x,owner=5 / day=2012-05-02,v=,w=-1.25,owner=5 / day=2012-05-03,v=2.5,w=NULL,owner=5"},
        {{"day"}, " FROM q WHERE owner = ? AND day > '2013' ORDER BY day ASC;", -1, ""},
    };
    for (const Case& c : cases) {
        const SQLiteDbController::FixedColumn fixed{c.fixedAt, "owner", 5};
        for (const int expectedRows : {0, 3}) {
            SCOPED_TRACE(std::string(c.rest) + " / fixed at " + std::to_string(c.fixedAt) + " / count "
                         + std::to_string(expectedRows));
            const DataTablePtr table = _Db->queryCompactCells(__LINE__, c.columns, c.rest, {5},
                                                              c.expected.empty() ? 0 : expectedRows,
                                                              c.fixedAt >= 0 ? &fixed : nullptr);
            EXPECT_EQ(tableText(*table), c.expected);
        }
    }
    // The function that takes the cells serves only such a read.
    EXPECT_THROW(_Db->query(__LINE__, "SELECT dz_compact_row(day) FROM q;"), DzException);
}

TEST_F(SQLiteDbControllerTest, CompactReadsGiveRealsTheTextsSQLiteGivesThem)
{
    // A compact read makes a real's text itself; the plain read takes SQLite's own. Worked by hand
    // first, then every value of a sweep checked against SQLite's text of the same stored real.
    _Db->query(__LINE__, "CREATE TABLE r (id INTEGER PRIMARY KEY, v REAL);");
    const std::vector<std::pair<double, const char*>> known = {
        {10.5, "10.5"},       {5.0, "5.0"},           {-3.25, "-3.25"},   {0.07, "0.07"},
        {0.1, "0.1"},         {-0.01, "-0.01"},       {100.0, "100.0"},   {123456789.99, "123456789.99"},
        {1.005, "1.005"},     {1.0 / 3.0, "0.333333333333333"}, {0.0, "0.0"}, {2.5e-5, "2.5e-05"},
        {1e9, "1000000000.0"}, {1e15, "1.0e+15"},    {-1234.5, "-1234.5"}, {12.3456, "12.3456"}};
    std::vector<double> values;
    for (const auto& item : known)
        values.push_back(item.first);
    // Every price of two places up to 1,000 either side of zero, then scattered decimals of one to
    // four places up to a billion and beyond, and some reals of no short decimal at all.
    for (int cents = -100000; cents <= 100000; ++cents)
        values.push_back(cents / 100.0);
    unsigned long long seed = 88172645463325252ULL;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 50000; ++i) {
        const double scale[] = {10.0, 100.0, 1000.0, 10000.0};
        const long long whole = static_cast<long long>(next() % 200000000000ULL) - 100000000000LL;
        values.push_back(static_cast<double>(whole) / scale[next() % 4]);
        values.push_back(static_cast<double>(next() % 1000000) / 7.0);
    }
    _Db->query(__LINE__, "BEGIN;");
    SQLiteStatement insert(*_Db, __LINE__, "INSERT INTO r (id, v) VALUES (?, ?);");
    for (std::size_t i = 0; i < values.size(); ++i)
        insert.bind(1, static_cast<long long>(i)).bind(2, values[i]).run();
    _Db->query(__LINE__, "COMMIT;");

    const DataTablePtr compact = _Db->queryCompact(__LINE__, "SELECT v FROM r WHERE id >= ? ORDER BY id;", {0});
    const DataTablePtr plain = _Db->query(__LINE__, "SELECT v FROM r ORDER BY id;");
    ASSERT_EQ(compact->size(), static_cast<int>(values.size()));
    ASSERT_EQ(plain->size(), static_cast<int>(values.size()));
    for (std::size_t i = 0; i < known.size(); ++i)
        EXPECT_STREQ(compact->row(static_cast<int>(i))->get(std::string("v")), known[i].second) << known[i].first;
    int differing = 0;
    for (int i = 0; i < compact->size() && differing < 10; ++i) {
        const std::string own = compact->row(i)->get(std::string("v"));
        const std::string sqlite = (*plain->row(i))["v"];
        if (own != sqlite) {
            ADD_FAILURE() << "value " << values[static_cast<std::size_t>(i)] << ": " << own << " against " << sqlite;
            ++differing;
        }
    }
}

TEST_F(SQLiteDbControllerTest, ThreadsSharingTheConnectionEachGetTheIdOfTheirOwnInsert)
{
    const int threads = 4;
    const int perThread = 200;
    // Durability is not what this test is about; without it the inserts do not wait for the disk.
    _Db->execute(__LINE__, "PRAGMA synchronous = OFF;");
    std::vector<std::vector<std::pair<std::string, std::string>>> inserted(threads);
    std::vector<std::thread> workers;
    for (int w = 0; w < threads; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < perThread; ++i) {
                const std::string name = std::to_string(w) + ":" + std::to_string(i);
                DataTablePtr id = _Db->execute(__LINE__, "INSERT INTO t (name) VALUES (?);", {name});
                inserted[w].emplace_back((*id->row(0))["id"], name);
            }
        });
    }
    for (std::thread& t : workers)
        t.join();
    std::set<std::string> ids;
    for (const auto& list : inserted) {
        for (const auto& entry : list) {
            ids.insert(entry.first);
            DataTablePtr back = _Db->query(__LINE__, "SELECT name FROM t WHERE id = ?;", {std::stoll(entry.first)});
            ASSERT_EQ(back->size(), 1);
            EXPECT_EQ((*back->row(0))["name"], entry.second);
        }
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(threads * perThread));
}

} // namespace
