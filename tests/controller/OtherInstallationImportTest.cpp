// Taking over the drawings and the first portfolio of another installation's database: matched by
// name (and ticker), copied into "#default" of this database, read-only on the other file and all
// or nothing.

#include "UserDataFixture.h"

#include "controller/SQLiteDbController.h"
#include "utilities/DzException.h"
#include "controller/dataserver/QuotationDataServer.h"

#include <gmock/gmock.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QThread>

#include <memory>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;

namespace {

QByteArray digestOfFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5);
}

class OtherInstallationTest : public UserDataTest
{
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        // This database's "#default" is not portfolio 1 here, so that the target shows.
        _Server->query(__LINE__, "UPDATE portfolios SET id = 5 WHERE name = '#default';"
                                 "INSERT INTO portfolios( id, name, display_name, owner ) VALUES( 1, 'user1', 'Inny', -1 );");
        // The other installation: a folder with Polish letters, this program's schema and other ids.
        const QString folder = QString::fromStdString(_Dir.path().toStdString()) + QString::fromUtf8("/Zażółć gęślą/data");
        ASSERT_TRUE(QDir().mkpath(folder));
        _Other = (folder + "/database.dat").toUtf8().toStdString();
        _Db->exec("VACUUM INTO " + SQLiteDbController::quote(_Other) + ";");
        RawDatabase other(_Other);
        other.exec("DELETE FROM shares; DELETE FROM etf;"
                   "INSERT INTO shares( id, name, ticker ) VALUES( 40, 'TYLKOTAM', 'TAM' ), ( 41, 'KGHM', 'KGH' );"
                   "INSERT INTO etf( id, name ) VALUES( 50, 'ETFW20L' );"
                   "INSERT INTO user_markers( id, idShare, source, owner, type, interval ) VALUES"
                   " ( 7, 40, 'shrs', -1, 'line', 1 ), ( 8, 41, 'shrs', 3, 'fibo', 2 ), ( 9, 41, 'xxxx', -1, 'line', 1 );"
                   "INSERT INTO user_marker_ctrl_points( idUserMarker, x, y ) VALUES"
                   " ( 7, '2012-01-02', 1.5 ), ( 8, '2012-01-03', 10.5 ), ( 8, '2012-02-01', 12.25 ), ( 9, '2012-01-01', 1 );"
                   "INSERT INTO user_marker_parameters( idUserMarker, name, value ) VALUES"
                   " ( 7, 'text', 'x' ), ( 8, 'text', 'Jan''s; DROP TABLE shares' );"
                   "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, commission, notes, date, source ) VALUES"
                   " ( 1, 41, 10.5, 200, 5, 'pierwsza', '2012-01-02 00:00:00', 'shrs' ),"
                   " ( 1, 40, 3, 10, 1, '', '2012-01-03', 'shrs' ),"
                   " ( 1, 41, 12, -100, 4, '', '2012-02-01', 'shrs' ),"
                   " ( 1, 50, 80, 5, 2, '', '2012-02-02', 'etf' ),"
                   " ( 1, 41, 1, 1, 0, '', '2012-02-03', 'xxxx' ),"
                   " ( 2, 41, 9, 999, 0, '', '2012-02-04', 'shrs' );"
                   "INSERT INTO take_profit_list( idPortfolio, idShare, source, activation_limit, amount, commission, date ) VALUES"
                   " ( 1, 41, 'shrs', 20, 50, 1, '2012-03-01' ), ( 1, 40, 'shrs', 5, 5, 1, '2012-03-01' ),"
                   " ( 2, 41, 'shrs', 30, 10, 1, '2012-03-01' );"
                   "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, commission, date ) VALUES"
                   " ( 1, 41, 'shrs', 8, 100, 2, '2012-03-02' ), ( 3, 41, 'shrs', 7, 1, 1, '2012-03-02' );");
    }

    std::string kghm() { return scalar("SELECT id FROM shares WHERE name = 'KGHM';"); }
    int written()
    {
        int total = 0;
        for (const char* table : {"user_markers", "user_marker_ctrl_points", "user_marker_parameters",
                                  "portfolios_operations", "take_profit_list", "stop_loss_list"})
            total += std::stoi(scalar(std::string("SELECT COUNT(*) FROM ") + table + ";"));
        return total;
    }

    // A copy of the other installation's file with the statements run on it.
    std::string hostileCopy(const std::string& statements)
    {
        const std::string copy = _Dir.path().toStdString() + "/wroga.dat";
        QFile::remove(QString::fromStdString(copy));
        EXPECT_TRUE(QFile::copy(QString::fromUtf8(_Other.c_str()), QString::fromStdString(copy)));
        RawDatabase(copy).exec(statements);
        return copy;
    }

    std::string _Other;
};

} // namespace

TEST_F(OtherInstallationTest, CopiesDrawingsAndTheFirstPortfolioIntoDefault)
{
    const QByteArray before = digestOfFile(_Other);
    recordEvents();
    _Controller->importFromDatabase(_Other, true, true, true, true);

    // Only the drawing on an instrument both databases hold, with its own owner, type and interval.
    EXPECT_THAT(rows("SELECT idShare, source, owner, type, interval FROM user_markers;"),
                ElementsAre(kghm() + "|shrs|3|fibo|2"));
    const std::string marker = scalar("SELECT id FROM user_markers;");
    EXPECT_THAT(rows("SELECT x, y FROM user_marker_ctrl_points WHERE idUserMarker = " + marker + " ORDER BY x;"),
                ElementsAre("2012-01-03|10.5", "2012-02-01|12.25"));
    EXPECT_THAT(rows("SELECT name, value FROM user_marker_parameters WHERE idUserMarker = " + marker + ";"),
                ElementsAre("text|Jan's; DROP TABLE shares"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM user_marker_ctrl_points;"), "2");

    // -100 there is a sell of 100 here; the ETF goes by its name alone.
    EXPECT_THAT(rows("SELECT idPortfolio, idShare, source, price, amount, commission, notes, substr(date, 1, 10) "
                     "FROM portfolios_operations ORDER BY date;"),
                ElementsAre("5|" + kghm() + "|shrs|10.5|200|5.0|pierwsza|2012-01-02",
                            "5|" + kghm() + "|shrs|12.0|-100|4.0||2012-02-01",
                            "5|" + scalar("SELECT id FROM etf WHERE name = 'ETFW20L';") + "|etf|80.0|5|2.0||2012-02-02"));
    EXPECT_THAT(rows("SELECT idPortfolio, idShare, activation_limit, amount, commission, date FROM take_profit_list;"),
                ElementsAre("5|" + kghm() + "|20.0|50|1.0|2012-03-01"));
    EXPECT_THAT(rows("SELECT idPortfolio, idShare, activation_limit, amount, commission, date FROM stop_loss_list;"),
                ElementsAre("5|" + kghm() + "|8.0|100|2.0|2012-03-02"));
    EXPECT_THAT(_Posted, ::testing::IsSupersetOf({std::string("EvtPortfolioContentChanged(#default)"),
                                                  std::string("EvtTakeProfitListChanged(#default)"),
                                                  std::string("EvtStopLossListChanged(#default)")}));
    // The other installation's file is only read.
    EXPECT_EQ(digestOfFile(_Other), before);
}

TEST_F(OtherInstallationTest, EachListGoesOnlyUnderItsOwnFlag)
{
    struct Case {
        bool markers, operations, takeProfits, stopLosses;
        const char* counts; // markers, operations, take profits, stop losses
    };
    const Case cases[] = {
        {false, false, false, false, "0|0|0|0"},
        {true, false, false, false, "1|0|0|0"},
        {false, true, false, false, "0|3|0|0"},
        {false, false, true, false, "0|0|1|0"},
        {false, false, false, true, "0|0|0|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts);
        _Server->query(__LINE__, "DELETE FROM user_markers; DELETE FROM portfolios_operations; "
                                 "DELETE FROM shares_in_portfolios; DELETE FROM take_profit_list; DELETE FROM stop_loss_list;");
        recordEvents();
        _Controller->importFromDatabase(_Other, c.markers, c.operations, c.takeProfits, c.stopLosses);
        EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM user_markers), (SELECT COUNT(*) FROM portfolios_operations), "
                       "(SELECT COUNT(*) FROM take_profit_list), (SELECT COUNT(*) FROM stop_loss_list);")
                      .front(),
                  c.counts);
        if (!c.markers && !c.operations && !c.takeProfits && !c.stopLosses)
            EXPECT_TRUE(_Posted.empty());
    }
}

// A row that breaks the copy half-way leaves this database as it was, drawings included.
TEST_F(OtherInstallationTest, AFailureHalfWayKeepsNothing)
{
    RawDatabase(_Other).exec("INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, commission, "
                             "notes, date, source ) VALUES( 1, 41, 1, 1, 0, '', 'nie data', 'shrs' );");
    EXPECT_ANY_THROW(_Controller->importFromDatabase(_Other, true, true, true, true));
    EXPECT_EQ(written(), 0);
    EXPECT_FALSE(_Server->isTransactionOpen());
}

TEST_F(OtherInstallationTest, AFileThatIsMissingOrNoDatabaseIsRefusedAndNotCreated)
{
    const std::string missing = _Dir.path().toStdString() + "/brak/database.dat";
    EXPECT_THROW(_Controller->importFromDatabase(missing, true, true, true, true), DzException);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
    const std::string notADatabase = _Dir.path().toStdString() + "/tekst.dat";
    {
        QFile file(QString::fromStdString(notADatabase));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("to nie jest baza danych, tylko tekst o długości ponad stu bajtów, żeby nagłówek się nie zgadzał....");
    }
    EXPECT_THROW(_Controller->importFromDatabase(notADatabase, true, true, true, true), DzException);
    EXPECT_EQ(written(), 0);
}

// What the other file holds is read as the user-data document's entries are: a file the program
// could not have written (a view or a computed column under a program table's name, a day no
// calendar has, a text no export writes) is refused whole and this database stays as it was.
TEST_F(OtherInstallationTest, AFileHoldingWhatTheProgramNeverWritesIsRefusedWhole)
{
    struct Case {
        const char* what;
        const char* statements;
    };
    const Case cases[] = {
        {"a view under a table's name",
         "DROP TABLE take_profit_list; CREATE VIEW take_profit_list AS WITH RECURSIVE n( i ) AS ( SELECT 1 UNION ALL "
         "SELECT i + 1 FROM n LIMIT 3 ) SELECT 1 AS idPortfolio, 41 AS idShare, 'shrs' AS source, 20 AS "
         "activation_limit, i AS amount, 1 AS commission, '2012-03-01' AS date FROM n;"},
        {"an endless view under an instrument table's name",
         "DROP TABLE etf; CREATE VIEW etf AS WITH RECURSIVE n( i ) AS ( SELECT 1 UNION ALL "
         "SELECT i + 1 FROM n ) SELECT i AS id, 'ETFW20L' AS name FROM n;"},
        {"a computed column",
         "ALTER TABLE stop_loss_list ADD COLUMN wide BLOB AS ( zeroblob( 100000000 ) ) VIRTUAL;"},
        {"a take profit of month 13", "UPDATE take_profit_list SET date = '2012-13-45' WHERE idShare = 41;"},
        {"a stop loss of 30 February", "UPDATE stop_loss_list SET date = '2012-02-30';"},
        {"an operation day with more after it", "UPDATE portfolios_operations SET date = '2012-01-02-7' WHERE amount = 200;"},
        {"a note with a control character",
         "UPDATE portfolios_operations SET notes = 'zysk' || char( 1 ) WHERE amount = 200;"},
        {"a drawing text with a non-character",
         "UPDATE user_marker_parameters SET value = 'opis' || char( 64976 ) WHERE idUserMarker = 8;"},
        {"a control point with U+FFFF", "UPDATE user_marker_ctrl_points SET x = x || char( 65535 ) WHERE idUserMarker = 8;"},
        {"a note that is no UTF-8", "UPDATE portfolios_operations SET notes = CAST( X'7A79736BC3' AS TEXT ) WHERE amount = 200;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string copy = hostileCopy(c.statements);
        EXPECT_ANY_THROW(_Controller->importFromDatabase(copy, true, true, true, true));
        EXPECT_EQ(written(), 0);
        EXPECT_FALSE(_Server->isTransactionOpen());
        // Whatever a failing case stored, the next one starts from nothing.
        _Server->query(__LINE__, "DELETE FROM user_markers; DELETE FROM user_marker_ctrl_points; "
                                 "DELETE FROM user_marker_parameters; DELETE FROM portfolios_operations; "
                                 "DELETE FROM shares_in_portfolios; DELETE FROM take_profit_list; "
                                 "DELETE FROM stop_loss_list;");
    }
}

// Amounts are read as the document's are, in int's range before anything is computed with them:
// one beyond it reads as 0 and is refused by the portfolio with its own message, the rest is copied.
TEST_F(OtherInstallationTest, AmountsBeyondAnIntAreRefusedAndTheRestIsCopied)
{
    const std::string copy = hostileCopy(
        "DELETE FROM portfolios_operations;"
        "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, commission, notes, date, source ) VALUES"
        " ( 1, 41, 10, -9223372036854775808, 1, '', '2012-01-02', 'shrs' ),"
        " ( 1, 41, 10, 2147483648, 1, '', '2012-01-03', 'shrs' ),"
        " ( 1, 41, 10, -2147483648, 1, '', '2012-01-04', 'shrs' ),"
        " ( 1, 41, 10, 7, 1, '', '2012-01-05', 'shrs' );");
    EXPECT_TRUE(_Controller->importFromDatabase(copy, false, true, false, false));
    EXPECT_THAT(rows("SELECT amount, substr( date, 1, 10 ) FROM portfolios_operations;"), ElementsAre("7|2012-01-05"));
    EXPECT_EQ(3u, boxTexts().size());
}

// Only one take profit and one stop loss per instrument come back from an export, so only one is
// stored: the first the other file gives.
TEST_F(OtherInstallationTest, ASecondOrderForTheSameInstrumentIsNotStored)
{
    const std::string copy = hostileCopy(
        "INSERT INTO take_profit_list( idPortfolio, idShare, source, activation_limit, amount, commission, date ) VALUES"
        " ( 1, 41, 'shrs', 25, 10, 1, '2012-03-05' );"
        "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, commission, date ) VALUES"
        " ( 1, 41, 'shrs', 6, 10, 1, '2012-03-05' );");
    EXPECT_TRUE(_Controller->importFromDatabase(copy, false, false, true, true));
    EXPECT_THAT(rows("SELECT activation_limit, amount, date FROM take_profit_list;"), ElementsAre("20.0|50|2012-03-01"));
    EXPECT_THAT(rows("SELECT activation_limit, amount, date FROM stop_loss_list;"), ElementsAre("8.0|100|2012-03-02"));
}

// A stop asked of the importing thread ends the copy and keeps nothing of it.
TEST_F(OtherInstallationTest, AStoppedCopyKeepsNothing)
{
    bool result = true;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        QThread::currentThread()->requestInterruption();
        result = _Controller->importFromDatabase(_Other, true, true, true, true);
    }));
    thread->start();
    ASSERT_TRUE(thread->wait(30000));
    EXPECT_FALSE(result);
    EXPECT_EQ(written(), 0);
    EXPECT_FALSE(_Server->isTransactionOpen());
}
