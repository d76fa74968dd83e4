#include "QuotationDataServerFixture.h"

#include "controller/dataserver/DatabaseSchema.h"
#include "support/LogFileCapture.h"
#include "utilities/DzException.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The tables as the oldest release shipped them, and the tables that later releases added in a
// form that a still later one extended. Everything else is missing.
const char* const OldestForm[] = {
    "CREATE TABLE shares ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name VARCHAR(16) UNIQUE NOT NULL, "
    "ticker VARCHAR(8) UNIQUE NOT NULL );",
    "CREATE TABLE newconnect_shares ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name VARCHAR(16) UNIQUE NOT NULL, "
    "ticker VARCHAR(8) UNIQUE NOT NULL );",
    "CREATE TABLE indices ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name VARCHAR(16) );",
    "CREATE TABLE futures ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name VARCHAR(16) NOT NULL, "
    "type VARCHAR(4) NOT NULL );",
    "CREATE TABLE shares_eod_quotations ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, idShare, date, open, high, "
    "low, close, volume );",
    "CREATE TABLE newconnect_eod_quotations ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, idNCShare, date, open, "
    "high, low, close, volume );",
    "CREATE TABLE indices_eod_quotations ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, idIndex, date, open, high, "
    "low, close, volume );",
    "CREATE TABLE portfolios ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name, owner );",
    "CREATE TABLE portfolios_operations ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, idPortfolio, idShare, price, "
    "amount, commission, date, source );",
    "CREATE TABLE shares_set ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name, owner );",
    "CREATE TABLE stop_loss_list ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, idPortfolio, idShare, source, "
    "activation_limit, amount, commission, date );",
    "CREATE TABLE take_profit_list ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, idPortfolio INTEGER NOT NULL, "
    "idShare INTEGER NOT NULL, activation_limit FLOAT NOT NULL, commission FLOAT NOT NULL, amount INTEGER NOT NULL, "
    "date DATE NOT NULL, source VARCHAR(4) NOT NULL );",
    "CREATE TABLE alerts ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, idPortfolio INTEGER NOT NULL, "
    "idShare INTEGER NOT NULL, source VARCHAR(4) NOT NULL, type VARCHAR(8) NOT NULL, date DATE NOT NULL, "
    "expression VARCHAR(256) NOT NULL, action VARCHAR(128) NOT NULL, is_activated BOOLEAN NOT NULL DEFAULT 'FALSE' );",
    "CREATE TABLE cash_operations ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, idPortfolio INTEGER NOT NULL, "
    "date DATE NOT NULL, type VARCHAR(8) NOT NULL, value FLOAT NOT NULL, description VARCHAR(128) NOT NULL );",
    "CREATE TABLE issuance_information ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name VARCHAR(32) NOT NULL, "
    "right_issue_date VARCHAR(32) NOT NULL, ratio VARCHAR(8) NOT NULL, price VARCHAR(8) NOT NULL, "
    "quotation_date VARCHAR(32) NOT NULL, subscription_date VARCHAR(32) NOT NULL );",
    "CREATE TABLE call_information ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name VARCHAR(32) NOT NULL, "
    "price VARCHAR(8) NOT NULL, share_amount VARCHAR(16) NOT NULL, payment_date VARCHAR(32) NOT NULL, "
    "subscription_date VARCHAR(32) NOT NULL );",
    "CREATE TABLE user_markers ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, idShare, owner, type, source );",
    "CREATE TABLE user_marker_ctrl_points ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, idUserMarker INTEGER NOT NULL, "
    "x FLOAT NOT NULL, y FLOAT NOT NULL );",
    "CREATE TABLE user_marker_parameters ( id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, idUserMarker INTEGER NOT NULL, "
    "name VARCHAR(32) NOT NULL, value VARCHAR(1024) NULL );",
    "CREATE TABLE users ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, login VARCHAR(32) UNIQUE NOT NULL, "
    "password NVARCHAR(32) );",
    // Rows of every kind the upgrade must carry through.
    "INSERT INTO shares( id, name, ticker ) VALUES( 3, 'KGHM', 'KGH' ), ( 7, 'ORLEN', 'PKN' );",
    "INSERT INTO newconnect_shares( id, name, ticker ) VALUES( 4, 'NC', 'NCX' );",
    "INSERT INTO indices( id, name ) VALUES( 2, 'WIG20' );",
    "INSERT INTO portfolios( id, name, owner ) VALUES( 1, '#default', -1 ), ( 2, 'user2', -1 );",
    "INSERT INTO shares_set( id, name, owner ) VALUES( 1, '#watch', -1 );",
    "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, commission, date ) "
    "VALUES( 1, 3, 'shrs', 10.5, 100, 5, '2010-01-04' );",
    "INSERT INTO cash_operations( idPortfolio, date, type, value, description ) "
    "VALUES( 1, '2010-01-04', 'payment', 1000, 'start' );",
    "INSERT INTO issuance_information( name, right_issue_date, ratio, price, quotation_date, subscription_date ) "
    "VALUES( 'KGHM', '2010-02-01', '1:1', '10', '2010-02-02', '2010-02-03' );",
    "INSERT INTO users( id, login, password ) VALUES( 1, '#default', '' ), ( 5, 'jan', 'digest' );",
};

std::set<std::string> columnNames(RawDatabase& db, const std::string& table)
{
    std::set<std::string> names;
    for (const std::string& row : db.rows("SELECT name FROM pragma_table_info('" + table + "');"))
        names.insert(row);
    return names;
}

// Counts commits made through other connections: the test holds it across a run of the upgrade.
std::string dataVersion(RawDatabase& db)
{
    return db.scalar("PRAGMA data_version;");
}

class UpgradeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(_Dir.isValid()); }

    std::string path() const { return _Dir.filePath("database.dat").toStdString(); }

    std::unique_ptr<QuotationDataServer> open()
    {
        auto server = std::make_unique<QuotationDataServer>(path(), QuotationDataServer::Lifetime::Scoped);
        server->setPragmas();
        return server;
    }

    std::unique_ptr<QuotationDataServer> oldestDatabase()
    {
        std::unique_ptr<QuotationDataServer> server = open();
        for (const char* statement : OldestForm)
            server->query(__LINE__, statement);
        return server;
    }

    QTemporaryDir _Dir;
};

} // namespace

TEST_F(UpgradeTest, OldestDatabaseReachesTheCurrentFormKeepingEveryRowAndASecondRunWritesNothing)
{
    oldestDatabase()->upgradeSchema();

    // A new database has the current form by construction.
    QTemporaryDir freshDir;
    const std::string freshPath = freshDir.filePath("database.dat").toStdString();
    QuotationDataServer(freshPath, QuotationDataServer::Lifetime::Scoped).createSchema();
    RawDatabase fresh(freshPath);
    RawDatabase db(path());
    for (const DatabaseSchema::Table& table : DatabaseSchema::tables())
        EXPECT_EQ(columnNames(db, table.name), columnNames(fresh, table.name)) << table.name;
    EXPECT_THAT(db.rows("SELECT name FROM sqlite_master WHERE name LIKE '%_old';"), IsEmpty());
    EXPECT_EQ(db.scalar("SELECT type FROM pragma_table_info('users') WHERE name = 'login';"), "VARCHAR(64)");
    EXPECT_EQ(db.scalar("SELECT type FROM pragma_table_info('user_marker_ctrl_points') WHERE name = 'x';"), "DATE");

    // The rebuilt shares keep their ids and carry the named indexes instead of the automatic ones.
    EXPECT_THAT(db.rows("SELECT id, name, ticker, is_archived FROM shares ORDER BY id;"),
                ElementsAre("3|KGHM|KGH|FALSE", "7|ORLEN|PKN|FALSE"));
    EXPECT_THAT(db.rows("SELECT id, name, ticker, is_archived FROM newconnect_shares;"), ElementsAre("4|NC|NCX|FALSE"));
    EXPECT_THAT(db.rows("SELECT name FROM sqlite_master WHERE tbl_name = 'shares' AND type = 'index' ORDER BY name;"),
                ElementsAre("IDX_SHARES_NAME", "IDX_SHARES_NAME_TICKER", "IDX_SHARES_TICKER"));
    // Users keep id, login, password, nick and default flag; nobody logs in by itself.
    EXPECT_THAT(db.rows("SELECT id, login, password, nick, is_default, autologin FROM users ORDER BY id;"),
                ElementsAre("1|#default|||FALSE|FALSE", "5|jan|digest||FALSE|FALSE"));
    EXPECT_THAT(db.rows("SELECT allotment_date, notes FROM issuance_information;"), ElementsAre("|"));
    EXPECT_THAT(db.rows("SELECT tax FROM cash_operations;"), ElementsAre("19.0"));
    EXPECT_THAT(db.rows("SELECT idShare, idAlert, notes FROM stop_loss_list;"), ElementsAre("3|-1|"));
    EXPECT_THAT(db.rows("SELECT is_archived FROM indices;"), ElementsAre("FALSE"));
    EXPECT_THAT(db.rows("SELECT name, display_name, use_cash FROM portfolios ORDER BY id;"),
                ElementsAre("#default|Domyślny|FALSE", "user2||FALSE", "#bossa_shares|Bossa - Akcje|FALSE"));
    EXPECT_THAT(db.rows("SELECT name, display_name FROM shares_set ORDER BY id;"),
                ElementsAre("#watch|Obserwowane", "#fast_orders|Szybkie zlecenia"));
    EXPECT_EQ(db.scalar("PRAGMA integrity_check;"), "ok");

    const std::string before = dataVersion(db);
    open()->upgradeSchema();
    EXPECT_EQ(dataVersion(db), before) << "the second run wrote";
}

TEST_F(UpgradeTest, CurrentDatabaseOnlyGetsItsDeletedBuiltInRowsBack)
{
    open()->createSchema();
    RawDatabase db(path());
    const std::string before = dataVersion(db);
    open()->upgradeSchema();
    EXPECT_EQ(dataVersion(db), before);

    db.exec("DELETE FROM shares_set WHERE name = '#fast_orders'; DELETE FROM portfolios WHERE name = '#bossa_shares';");
    open()->upgradeSchema();
    open()->upgradeSchema();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM shares_set WHERE name = '#fast_orders';"), "1");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM portfolios WHERE name = '#bossa_shares';"), "1");
}

TEST_F(UpgradeTest, SharesWithOneAutomaticIndexAreNotRebuilt)
{
    const std::string create = "CREATE TABLE shares ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                               "name VARCHAR(16) UNIQUE NOT NULL, ticker VARCHAR(8) NOT NULL, "
                               "is_archived BOOLEAN NOT NULL DEFAULT 'FALSE' )";
    {
        std::unique_ptr<QuotationDataServer> server = open();
        server->query(__LINE__, create + ";");
        server->upgradeSchema();
    }
    RawDatabase db(path());
    EXPECT_EQ(db.scalar("SELECT sql FROM sqlite_master WHERE name = 'shares';"), create);
}

TEST_F(UpgradeTest, DrawingPointsBecomeTheDatesOfTheirBars)
{
    {
        std::unique_ptr<QuotationDataServer> server = oldestDatabase();
        // 50 sessions of KGHM (id 3): bar i is 2010-01-(i+1) for the first 28, then February.
        for (int i = 0; i < 50; ++i) {
            char date[16];
            std::snprintf(date, sizeof date, "2010-%02d-%02d", 1 + i / 28, 1 + i % 28);
            server->query(__LINE__, std::string("INSERT INTO shares_eod_quotations( idShare, date, close ) VALUES( 3, '")
                                        + date + "', " + std::to_string(i) + " );");
        }
        server->query(__LINE__,
                      "INSERT INTO user_markers( id, idShare, owner, type, source ) VALUES( 1, 3, -1, 3, 'shrs' ), "
                      "( 2, 3, -1, 2, 'shrs' ), ( 3, 999, -1, 2, 'shrs' );"
                      // A trend line: the middle point is derived from the other two and goes.
                      "INSERT INTO user_marker_ctrl_points( idUserMarker, x, y ) VALUES( 1, 0.4, 10.5 ), "
                      "( 1, 20, 11 ), ( 1, 41.5, 12.25 );"
                      "INSERT INTO user_marker_ctrl_points( idUserMarker, x, y ) VALUES( 2, 41.49, 13 );"
                      // A drawing of an instrument that is gone keeps no point, but stays.
                      "INSERT INTO user_marker_ctrl_points( idUserMarker, x, y ) VALUES( 3, 1, 14 );"
                      "INSERT INTO user_marker_parameters( idUserMarker, name, value ) VALUES( 3, 'color', 'red' );");
        server->upgradeSchema();
    }
    RawDatabase db(path());
    EXPECT_THAT(db.rows("SELECT idUserMarker, x, y FROM user_marker_ctrl_points ORDER BY id;"),
                ElementsAre("1|2010-01-01|10.5", "1|2010-02-15|12.25", "2|2010-02-14|13.0"));
    EXPECT_THAT(db.rows("SELECT id, interval FROM user_markers ORDER BY id;"), ElementsAre("1|-1", "2|-1", "3|-1"));
    EXPECT_THAT(db.rows("SELECT idUserMarker, name, value FROM user_marker_parameters;"), ElementsAre("3|color|red"));
}

// The news table as releases before the unique index made it, with a pair stored twice.
TEST_F(UpgradeTest, NewsTableGetsItsUniqueIndexKeepingTheFirstRowOfAPairStoredTwice)
{
    {
        std::unique_ptr<QuotationDataServer> server = open();
        server->query(__LINE__,
                      "CREATE TABLE informations ( id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, idShare INTEGER NOT "
                      "NULL, source VARCHAR(4), idPap VARCHAR(16) NOT NULL, type VARCHAR(4) NULL, subtype VARCHAR(16) "
                      "NULL, title VARCHAR(128) NULL, date DATETIME NULL );"
                      "CREATE INDEX IDX_INFORMATIONS_IDPAP_TYPE ON informations( idPap, type );"
                      "CREATE INDEX IDX_INFORMATIONS_SHARE_SOURCE ON informations( idShare, source );"
                      "INSERT INTO informations VALUES( 1, 7, 'shrs', '100', 'espi', 'RB', 'pierwszy', '2020-01-02' ), "
                      "( 2, 3, 'shrs', '100', 'espi', 'RB', 'drugi', '2020-01-03' ), "
                      "( 3, 7, 'shrs', '100', 'ebi', 'EBI', 'inny typ', '2020-01-03' ), "
                      "( 4, 7, 'shrs', '200', NULL, NULL, 'bez typu', '2020-01-04' ), "
                      "( 5, 7, 'shrs', '200', NULL, NULL, 'bez typu', '2020-01-05' );");
        server->upgradeSchema();
        // The index itself refuses the pair now.
        EXPECT_THROW(server->query(__LINE__, "INSERT INTO informations( idShare, source, idPap, type ) "
                                             "VALUES( 9, 'shrs', '100', 'espi' );"),
                     DzException);
    }
    RawDatabase db(path());
    EXPECT_THAT(db.rows("SELECT id, idShare, title FROM informations ORDER BY id;"),
                ElementsAre("1|7|pierwszy", "3|7|inny typ", "4|7|bez typu", "5|7|bez typu"));
    EXPECT_THAT(db.rows("SELECT name, \"unique\" FROM pragma_index_list('informations') ORDER BY name;"),
                ElementsAre("IDX_INFORMATIONS_IDPAP_TYPE_UNIQUE|1", "IDX_INFORMATIONS_SHARE_SOURCE|0"));
    const std::string before = dataVersion(db);
    open()->upgradeSchema();
    EXPECT_EQ(dataVersion(db), before) << "the second run wrote";
}

TEST_F(UpgradeTest, FailingStepLeavesTheFileAsBeforeItAndRunsAgainAtTheNextStart)
{
    LogFileCapture log;
    oldestDatabase()->query(__LINE__, "CREATE VIEW users_old AS SELECT 1;"); // the rebuild cannot rename users
    EXPECT_THROW(open()->upgradeSchema(), DzException);

    {
        RawDatabase db(path());
        EXPECT_EQ(db.scalar("SELECT type FROM pragma_table_info('users') WHERE name = 'login';"), "VARCHAR(32)");
        EXPECT_THAT(db.rows("SELECT id, login, password FROM users ORDER BY id;"),
                    ElementsAre("1|#default|", "5|jan|digest"));
        EXPECT_TRUE(columnNames(db, "users").count("nick")) << "steps before the failing one stay done";
        EXPECT_FALSE(columnNames(db, "user_markers").count("interval")) << "the upgrade ends at the failing step";
        db.exec("DROP VIEW users_old;");
    }
    const std::vector<std::string> lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("step \"users\" rolled back") != std::string::npos;
    }));

    open()->upgradeSchema();
    RawDatabase db(path());
    EXPECT_EQ(db.scalar("SELECT type FROM pragma_table_info('users') WHERE name = 'login';"), "VARCHAR(64)");
    EXPECT_THAT(db.rows("SELECT id, login, password, autologin FROM users ORDER BY id;"),
                ElementsAre("1|#default||FALSE", "5|jan|digest|FALSE"));
    EXPECT_TRUE(columnNames(db, "user_markers").count("interval"));
}

namespace {

const int Shares = 1000;
const int Sessions = 1000;

// The shipped quotation table of a long-used installation: a million rows and none of the
// current form's indexes. Built in one transaction with one prepared insert.
void fillQuotations(const std::string& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO shares_eod_quotations( idShare, date, close ) VALUES( ?, ?, ? );", -1,
                       &insert, nullptr);
    for (int session = 0; session < Sessions; ++session) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2000 + session / 336, 1 + session / 28 % 12,
                      1 + session % 28);
        for (int share = 1; share <= Shares; ++share) {
            sqlite3_bind_int(insert, 1, share);
            sqlite3_bind_text(insert, 2, date, -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, session);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
    }
    sqlite3_finalize(insert);
    // One three-point drawing on every tenth share: 200 points to convert.
    std::string markers;
    for (int share = 10; share <= Shares; share += 10) {
        const std::string id = std::to_string(share);
        markers += "INSERT INTO shares( id, name, ticker ) VALUES( " + id + ", 'S" + id + "', 'T" + id + "' );"
                   "INSERT INTO user_markers( id, idShare, owner, type, source ) VALUES( " + id + ", " + id
                   + ", -1, 3, 'shrs' );"
                     "INSERT INTO user_marker_ctrl_points( idUserMarker, x, y ) VALUES( " + id + ", 10, 1 ), ( " + id
                   + ", 500, 2 ), ( " + id + ", 998.6, 3 );";
    }
    ASSERT_EQ(sqlite3_exec(db, markers.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

TEST_F(UpgradeTest, UpgradeKilledHalfWayOverAMillionQuotationsOpensAndCompletesAtTheNextStart)
{
    oldestDatabase();
    fillQuotations(path());

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        try {
            std::unique_ptr<QuotationDataServer> server = open();
            // Inside the conversion's transaction, its work done, the commit not yet made.
            server->setUpgradeStepObserver([fd = fds[1]](const std::string& step) {
                if (step != "user_marker_ctrl_points")
                    return;
                const std::int32_t reached = 1;
                if (write(fd, &reached, sizeof reached) != sizeof reached)
                    _exit(3);
                pause();
            });
            server->upgradeSchema();
        } catch (...) {
        }
        _exit(2); // never back into the test runner
    }
    close(fds[1]);
    std::int32_t reached = 0;
    const bool inTheStep = read(fds[0], &reached, sizeof reached) == sizeof reached;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(inTheStep) << "the child ended before the conversion";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    {
        RawDatabase db(path());
        EXPECT_EQ(db.scalar("PRAGMA integrity_check;"), "ok");
        // Committed steps stay; the step that was killed left nothing of itself.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'IDX_SHARES_EOD_QUOTATIONS_ID_DATE';"), "1");
        EXPECT_EQ(db.scalar("SELECT type FROM pragma_table_info('user_marker_ctrl_points') WHERE name = 'x';"), "FLOAT");
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM user_marker_ctrl_points;"), "300");
    }

    open()->upgradeSchema();
    RawDatabase db(path());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM shares_eod_quotations;"), std::to_string(Shares * Sessions));
    EXPECT_EQ(db.scalar("SELECT type FROM pragma_table_info('user_marker_ctrl_points') WHERE name = 'x';"), "DATE");
    // Bars 10 and 999 of the share's 1000 sessions.
    EXPECT_THAT(db.rows("SELECT x, y FROM user_marker_ctrl_points WHERE idUserMarker = 500 ORDER BY id;"),
                ElementsAre("2000-01-11|1.0", "2002-12-20|3.0"));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM user_marker_ctrl_points;"), "200");
    EXPECT_THAT(db.rows("SELECT name FROM sqlite_master WHERE name LIKE '%_old';"), IsEmpty());
}
