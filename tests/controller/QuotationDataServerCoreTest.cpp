#include "QuotationDataServerFixture.h"

#include "utilities/DzException.h"
#include "vuz/Engine.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;

namespace {

void insertShare(QuotationDataServer& server, const std::string& name)
{
    server.query(__LINE__, "INSERT INTO shares( name, ticker ) VALUES( '" + name + "', '" + name + "' );");
}

std::string committedShares(const std::string& path)
{
    RawDatabase db(path);
    std::string names;
    for (const std::string& name : db.rows("SELECT name FROM shares ORDER BY id;"))
        names += name + " ";
    return names;
}

} // namespace

TEST_F(QuotationDataServerTest, PragmasKeepTheFileSafeAndTheRestAsDesigned)
{
    _Server->setPragmas(); // twice is harmless
    auto value = [this](const std::string& pragma) {
        return (*_Server->query(__LINE__, "PRAGMA " + pragma + ";")->row(0))[0];
    };
    EXPECT_EQ(value("journal_mode"), "wal");
    EXPECT_EQ(value("synchronous"), "1"); // NORMAL
    EXPECT_EQ(value("temp_store"), "2");  // MEMORY
    EXPECT_EQ(value("cache_size"), "200000");
    EXPECT_EQ(value("automatic_index"), "0");
}

// The page cache keeps the size it is given, while SQLite as a whole stays within its share of
// the process's memory; a smaller limit set before (by a tool of the program's) is kept.
TEST_F(QuotationDataServerTest, PragmasLeaveSqliteWithinItsShareOfMemory)
{
    const sqlite3_int64 before = sqlite3_soft_heap_limit64(-1);
    for (const sqlite3_int64 set : {0LL, 1024LL * 1024 * 1024, 8LL * 1024 * 1024}) {
        SCOPED_TRACE(set);
        sqlite3_soft_heap_limit64(set);
        _Server->setPragmas();
        EXPECT_EQ(sqlite3_soft_heap_limit64(-1), set == 8LL * 1024 * 1024 ? set : 64LL * 1024 * 1024);
        EXPECT_EQ((*_Server->query(__LINE__, "PRAGMA cache_size;")->row(0))[0], "200000");
    }
    sqlite3_soft_heap_limit64(before);
}

TEST_F(QuotationDataServerTest, SecondBeginCommitsTheFirstAndOneEndClosesTheSecond)
{
    _Server->beginTransaction();
    insertShare(*_Server, "A");
    _Server->beginTransaction();
    EXPECT_EQ(committedShares(databasePath()), "A ");
    insertShare(*_Server, "B");
    EXPECT_EQ(committedShares(databasePath()), "A ");
    _Server->endTransaction();
    EXPECT_FALSE(_Server->isTransactionOpen());
    EXPECT_EQ(committedShares(databasePath()), "A B ");
}

TEST_F(QuotationDataServerTest, RollbackUndoesAndEndOrRollbackWithoutTransactionDoNothing)
{
    EXPECT_NO_THROW(_Server->endTransaction());
    EXPECT_NO_THROW(_Server->rollbackTransaction());
    _Server->beginTransaction();
    insertShare(*_Server, "A");
    _Server->rollbackTransaction();
    EXPECT_FALSE(_Server->isTransactionOpen());
    EXPECT_NO_THROW(_Server->rollbackTransaction());
    EXPECT_EQ(committedShares(databasePath()), "");
}

TEST_F(QuotationDataServerTest, ClosingWithATransactionOpenCommitsIt)
{
    _Server->beginTransaction();
    insertShare(*_Server, "A");
    _Server.reset();
    EXPECT_EQ(committedShares(databasePath()), "A ");
}

TEST_F(QuotationDataServerTest, AnotherThreadWaitsForTheOpenTransactionAndCannotEndIt)
{
    _Server->beginTransaction();
    insertShare(*_Server, "A");

    // Another thread's end or rollback leaves this thread's transaction alone.
    std::async(std::launch::async, [this] {
        _Server->endTransaction();
        _Server->rollbackTransaction();
    }).get();
    EXPECT_TRUE(_Server->isTransactionOpen());
    EXPECT_EQ(committedShares(databasePath()), "");

    std::atomic<bool> begun{false};
    auto other = std::async(std::launch::async, [this, &begun] {
        _Server->beginTransaction();
        begun = true;
        insertShare(*_Server, "B");
        _Server->endTransaction();
    });
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_FALSE(begun);
    _Server->endTransaction();
    other.get();
    EXPECT_EQ(committedShares(databasePath()), "A B ");
}

TEST_F(QuotationDataServerTest, PragmasOfAnotherThreadWaitForTheOpenTransaction)
{
    // The sync level cannot change inside a transaction; the network thread sets the pragmas
    // again when it starts, maybe while a download is being stored.
    _Server->beginTransaction();
    auto other = std::async(std::launch::async, [this] { _Server->setPragmas(); });
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    _Server->endTransaction();
    EXPECT_NO_THROW(other.get());
}

TEST_F(QuotationDataServerTest, FailedEndLeavesTheTransactionOpen)
{
    // A deferred foreign-key violation makes COMMIT fail, the way a full disk would.
    _Server->query(__LINE__, "PRAGMA foreign_keys = ON;");
    _Server->query(__LINE__, "CREATE TABLE parent ( id INTEGER PRIMARY KEY );");
    _Server->query(__LINE__, "CREATE TABLE child ( idParent INTEGER REFERENCES parent( id ) "
                             "DEFERRABLE INITIALLY DEFERRED );");
    _Server->beginTransaction();
    _Server->query(__LINE__, "INSERT INTO child VALUES( 5 );");
    EXPECT_THROW(_Server->endTransaction(), DzException);
    EXPECT_TRUE(_Server->isTransactionOpen());
    _Server->rollbackTransaction();
    EXPECT_FALSE(_Server->isTransactionOpen());
}

TEST_F(QuotationDataServerTest, SchemaProbes)
{
    EXPECT_TRUE(_Server->tableExists("shares"));
    EXPECT_TRUE(_Server->tableExists("IDX_SHARES_NAME"));
    EXPECT_FALSE(_Server->tableExists("no_such_table"));
    // A probe's name is a value, never a column of sqlite_master nor SQL of its own.
    EXPECT_FALSE(_Server->tableExists("name"));
    EXPECT_FALSE(_Server->tableExists("x\" OR \"1\"=\"1"));
    EXPECT_FALSE(_Server->tableExists("x' OR '1'='1"));

    EXPECT_TRUE(_Server->columnExists("shares", "name"));
    EXPECT_FALSE(_Server->columnExists("shares", "Name"));
    EXPECT_FALSE(_Server->columnExists("no_such_table", "name"));
    EXPECT_EQ(_Server->columnType("users", "login"), "VARCHAR(64)");
    EXPECT_EQ(_Server->columnType("user_marker_ctrl_points", "y"), "FLOAT");
    EXPECT_EQ(_Server->columnType("no_such_table", "x"), "");
    EXPECT_EQ(_Server->columnType("users", "no_such_column"), "");
}

TEST_F(QuotationDataServerTest, RawStatementsForwardToTheConnection)
{
    const DataTablePtr inserted = _Server->execute(__LINE__, "INSERT INTO bossa_accounts( name ) VALUES( '00-22' );");
    ASSERT_EQ(inserted->size(), 1);
    EXPECT_EQ((*inserted->row(0))["id"], "1");
    const DataTablePtr rows = _Server->query(__LINE__, "SELECT name FROM bossa_accounts;");
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ((*rows->row(0))["name"], "00-22");
    EXPECT_THROW(_Server->query(__LINE__, "SELECT * FROM no_such_table;"), DzException);
}

TEST_F(QuotationDataServerTest, RegistersItsReceiverForItsLifetimeOnly)
{
    EXPECT_TRUE(Vuz::Engine::instance()->isRegistered("QuotationDataServer"));
    _Server.reset();
    EXPECT_FALSE(Vuz::Engine::instance()->isRegistered("QuotationDataServer"));
    // A file that cannot be opened leaves no server and no receiver behind.
    try {
        QuotationDataServer server(_Dir.filePath("missing/database.dat").toStdString(),
                                   QuotationDataServer::Lifetime::Scoped);
        FAIL() << "opened a file in a missing folder";
    } catch (const DzException& e) {
        EXPECT_EQ(e.code(), DzException::CannotOpenDatabase);
    }
    EXPECT_FALSE(Vuz::Engine::instance()->isRegistered("QuotationDataServer"));
    QuotationDataServer again(databasePath(), QuotationDataServer::Lifetime::Scoped);
    EXPECT_TRUE(again.tableExists("shares"));
}
