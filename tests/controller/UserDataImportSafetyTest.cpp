// The user-data import as one transaction (a refused document, a stop and a killed process leave
// the database as it was), the outline the import dialog asks about, and the removal of the notes.

#include "UserDataFixture.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/PortfolioOperation.h"
#include "model/StopLoss.h"
#include "model/TakeProfit.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <gmock/gmock.h>

#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdint>
#include <sys/wait.h>
#include <unistd.h>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;

namespace {

QString transaction(const char* price, const char* date)
{
    return QString("<Transaction stock_name=\"KGHM\" stock_ticker=\"KGH\" stock_type=\"shrs\" price=\"%1\" "
                   "amount=\"5\" commission=\"1\" notes=\"\" date=\"%2\"/>")
        .arg(price, date);
}

// The default portfolio's operations, then the notes of "#default".
QString document(const QStringList& transactions)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Dazorez version=\"x\">"
           "<Portfolios number=\"1\"><Portfolio name=\"Domyślny\" use_cash=\"0\"><Transactions number=\""
           + QString::number(transactions.size()) + "\">" + transactions.join(QString()) +
           "</Transactions></Portfolio></Portfolios>"
           "<UserNotes number=\"1\"><Note name=\"n\" tag=\"t\">abc</Note></UserNotes></Dazorez>";
}

} // namespace

TEST_F(UserDataTest, AnUnreadableDateInTheMiddleLeavesTheDatabaseAsItWas)
{
    _Server->saveUserNote("#default", "stara", "", "zostaje");
    std::string error;
    EXPECT_FALSE(_Controller->importXmlData(
        document({transaction("10", "2011-12-30"), transaction("11", "31-12-2011"), transaction("12", "2012-01-02")}),
        UserDataSections::all(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM portfolios_operations;"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM shares_in_portfolios;"), "0");
    EXPECT_THAT(rows("SELECT name, note FROM users_notes;"), ElementsAre("stara|zostaje"));
    EXPECT_FALSE(_Server->isTransactionOpen());
    // The connection goes on working: the same document without the bad row goes in whole.
    EXPECT_TRUE(_Controller->importXmlData(document({transaction("10", "2011-12-30")}), UserDataSections::all(),
                                           &error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM portfolios_operations;"), "1");
    EXPECT_EQ(scalar("SELECT note FROM users_notes WHERE name = 'n';"), "abc");
}

// A caller holding its own transaction (the chart objects file with its deletions) keeps it: the
// import neither commits nor rolls back the caller's work.
TEST_F(UserDataTest, ACallersTransactionIsLeftToTheCaller)
{
    _Server->beginTransaction();
    _Server->saveUserNote("#default", "wcześniej", "", "x");
    EXPECT_FALSE(_Controller->importXmlData(document({transaction("11", "31-12-2011")}), UserDataSections::all(),
                                            nullptr, true));
    EXPECT_TRUE(_Server->isTransactionOpen());
    _Server->rollbackTransaction();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users_notes;"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM portfolios_operations;"), "0");
}

TEST_F(UserDataTest, AStopAskedOfTheImportingThreadKeepsNothing)
{
    QStringList many;
    for (int day = 1; day <= 28; ++day)
        many << transaction("10", QString("2012-02-%1").arg(day, 2, 10, QChar('0')).toUtf8().constData());
    const QString text = document(many);
    bool result = true;
    std::string error = "unset";
    int heard = 0;
    _Controller->setProgressObserver([&heard](int, int) {
        // Asked half-way through the portfolio's operations.
        if (++heard == 10)
            QThread::currentThread()->requestInterruption();
    });
    std::unique_ptr<QThread> thread(QThread::create([&] { result = _Controller->importXmlData(text, UserDataSections::all(), &error); }));
    thread->start();
    ASSERT_TRUE(thread->wait(30000));
    EXPECT_FALSE(result);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_GE(heard, 10);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM portfolios_operations;"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM users_notes;"), "0");
    EXPECT_FALSE(_Server->isTransactionOpen());
}

TEST_F(UserDataTest, OutlineNamesThePortfoliosAndSetsInDocumentOrder)
{
    const QString text = "<Dazorez><Sets number=\"2\"><Set name=\"Banki\"/><Set/></Sets>"
                         "<Portfolios number=\"2\"><Portfolio name=\"Emerytura\"/>text<Portfolio name=\"Zażółć\"/>"
                         "</Portfolios><Sets><Set name=\"Drugie\"/></Sets></Dazorez>";
    const UserDataOutline outline = _Controller->outline(text);
    EXPECT_TRUE(outline.valid);
    // A text node among the portfolios is an entry without a name.
    EXPECT_THAT(outline.portfolios, ElementsAre("Emerytura", "", "Zażółć"));
    EXPECT_THAT(outline.sets, ElementsAre("Banki", "", "Drugie"));

    for (const QString& refused : {QString("<dazorez><Sets><Set name=\"A\"/></Sets></dazorez>"),
                                   QString("<Dazorez><Sets><Set name=\"A\"/></Sets>"), QString(),
                                   QString("<Dazorez><UserNotes><Note name=\"a\x01\"/></UserNotes></Dazorez>")}) {
        SCOPED_TRACE(refused.toStdString());
        const UserDataOutline none = _Controller->outline(refused);
        EXPECT_FALSE(none.valid);
        EXPECT_TRUE(none.sets.empty());
    }
}

TEST_F(UserDataTest, ClearingNotesRemovesOnlyThoseOfTheDefaultUser)
{
    _Server->saveUserNote("#default", "a", "", "1");
    _Server->saveUserNote("#default", "b", "t", "2");
    _Server->query(__LINE__, "INSERT INTO users( login, password ) VALUES( 'jan@x.pl', '' );");
    _Server->saveUserNote("jan@x.pl", "a", "", "3");
    recordEvents();
    _Controller->clearUserNotes();
    EXPECT_THAT(rows("SELECT note FROM users_notes;"), ElementsAre("3"));
    EXPECT_THAT(_Posted, ElementsAre("EvtUserNoteChanged(a,)", "EvtUserNoteChanged(b,t)"));
}

// The import runs in a process killed in the middle of it, with rows of the import already
// written there: the file keeps none of them.
TEST(UserDataImportKill, AKilledImportLeavesTheDatabaseAsItWas)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("database.dat").toStdString();
    {
        QuotationDataServer server(path, QuotationDataServer::Lifetime::Scoped);
        server.setPragmas();
        server.createSchema();
        UserDataTest::seedInstruments(server);
        server.saveUserNote("#default", "stara", "", "zostaje");
    }
    QStringList many;
    for (int day = 1; day <= 28; ++day)
        many << transaction("10", QString("2012-02-%1").arg(day, 2, 10, QChar('0')).toUtf8().constData());
    const QString text = document(many);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        try {
            QuotationDataServer server(path, QuotationDataServer::Lifetime::Scoped);
            server.setPragmas();
            Workspace workspace;
            DataController controller(server, workspace);
            int heard = 0;
            controller.setProgressObserver([&](int, int) {
                if (++heard != 20)
                    return;
                // The operations written so far, uncommitted, then wait for the end.
                const std::int32_t written = std::stoi(
                    (*server.query(__LINE__, "SELECT COUNT(*) AS n FROM portfolios_operations;")->row(0))["n"]);
                if (write(fds[1], &written, sizeof written) != sizeof written)
                    _exit(3);
                for (;;)
                    pause();
            });
            controller.importXmlData(text, UserDataSections::all());
        } catch (...) {
        }
        _exit(2);
    }
    close(fds[1]);
    std::int32_t written = -1;
    const bool reported = read(fds[0], &written, sizeof written) == sizeof written;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(reported);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_GT(written, 0);

    RawDatabase after(path);
    EXPECT_EQ(after.scalar("SELECT COUNT(*) FROM portfolios_operations;"), "0");
    EXPECT_EQ(after.scalar("SELECT COUNT(*) FROM shares_in_portfolios;"), "0");
    EXPECT_THAT(after.rows("SELECT name, note FROM users_notes;"), ElementsAre("stara|zostaje"));
}

namespace {

// The state of every list an import may empty, one text per list.
std::vector<std::vector<std::string>> userLists(RawDatabase& db)
{
    std::vector<std::vector<std::string>> lists;
    for (const char* statement :
         {"SELECT idShare, price, amount, commission, notes, date FROM portfolios_operations ORDER BY id;",
          "SELECT idShare, amount, average_price, commission FROM shares_in_portfolios ORDER BY id;",
          "SELECT idShare, activation_limit, amount, commission, date, notes FROM stop_loss_list;",
          "SELECT idShare, activation_limit, amount, commission, date, notes FROM take_profit_list;",
          "SELECT date, type, value, tax, description FROM cash_operations ORDER BY id;",
          "SELECT use_cash FROM portfolios WHERE name = '#default';",
          "SELECT name, tag, note FROM users_notes ORDER BY name;", "SELECT idShare, type, interval FROM user_markers;",
          "SELECT type, expression FROM alerts ORDER BY id;"})
        lists.push_back(db.rows(statement));
    return lists;
}

} // namespace

// An import that empties the portfolio, the drawings, the alerts and the notes before it stores a
// document, run in a process killed at two points: with the emptying done and rows of the document
// written (uncommitted), the file keeps the state before the import whole; killed right after the
// commit, the state after it whole. Never the portfolio emptied without the document in it.
TEST(UserDataImportKill, AnImportThatEmptiesFirstLeavesTheStateBeforeOrAfterWhole)
{
    struct Case
    {
        const char* killed;
        bool afterCommit;
    };
    for (const Case& c : {Case{"half-way", false}, Case{"after the commit", true}}) {
        SCOPED_TRACE(c.killed);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const std::string path = folder.filePath("database.dat").toStdString();
        {
            QuotationDataServer server(path, QuotationDataServer::Lifetime::Scoped);
            server.setPragmas();
            server.createSchema();
            UserDataTest::seedInstruments(server);
            server.setPortfolioUseCash("#default", true);
            server.addPortfolioOperation(
                std::make_shared<PortfolioOperation>(PortfolioOperation::Buy, "#default", "KGHM", "KGH", 20.0, 100, 7.5,
                                                     "trzymane", boost::gregorian::date(2011, 5, 5), "shrs"),
                false);
            server.addCashOperation("#default", 5000.0, 0.0, "payment", "2011-05-01", "wpłata", false);
            server.addStopLoss(std::make_shared<StopLoss>("#default", "KGHM", "KGH", 15.0, 100, 2.0,
                                                          boost::gregorian::date(2011, 5, 6), "shrs", false, false,
                                                          false, "sl", false),
                               true, false);
            server.addTakeProfit(std::make_shared<TakeProfit>("#default", "KGHM", "KGH", 30.0, 100, 2.0,
                                                              boost::gregorian::date(2011, 5, 6), "shrs", false, false,
                                                              false, "tp", false),
                                 true, false);
            server.saveUserNote("#default", "stara", "", "zostaje");
            server.query(__LINE__,
                         "INSERT INTO user_markers( idShare, source, owner, type, interval ) "
                         "VALUES( 1, 'shrs', -1, 'line', 1 );");
        }
        std::vector<std::vector<std::string>> before;
        {
            RawDatabase db(path);
            before = userLists(db);
        }
        ASSERT_EQ(before[0].size(), 1u);
        ASSERT_EQ(before[2].size(), 1u);
        ASSERT_EQ(before[8].size(), 2u) << "the orders' alerts";
        QStringList many;
        for (int day = 1; day <= 28; ++day)
            many << transaction("10", QString("2012-02-%1").arg(day, 2, 10, QChar('0')).toUtf8().constData());
        const QString text = document(many);
        UserDataPreparation first;
        first.portfoliosEmptied = {"#default"};
        first.chartObjects = first.alerts = first.userNotes = true;

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            try {
                QuotationDataServer server(path, QuotationDataServer::Lifetime::Scoped);
                server.setPragmas();
                Workspace workspace;
                DataController controller(server, workspace);
                int heard = 0;
                controller.setProgressObserver([&](int current, int total) {
                    ++heard;
                    if (c.afterCommit ? current != total : heard != 20)
                        return;
                    // What this connection sees at the kill: the old holding's buy gone, and the
                    // document's operations written.
                    const auto count = [&server](const char* statement) {
                        return static_cast<std::int32_t>(std::stoi((*server.query(__LINE__, statement)->row(0))["n"]));
                    };
                    const std::int32_t seen[2] = {
                        count("SELECT COUNT(*) AS n FROM portfolios_operations WHERE amount = 100;"),
                        count("SELECT COUNT(*) AS n FROM portfolios_operations WHERE amount = 5;")};
                    if (write(fds[1], seen, sizeof seen) != sizeof seen)
                        _exit(3);
                    for (;;)
                        pause();
                });
                controller.importXmlData(text, UserDataSections::all(), first);
            } catch (...) {
            }
            _exit(2);
        }
        close(fds[1]);
        std::int32_t seen[2] = {-1, -1};
        const bool reported = read(fds[0], seen, sizeof seen) == sizeof seen;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(reported);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(seen[0], 0) << "the portfolio was emptied before the kill";
        EXPECT_GT(seen[1], 0);

        RawDatabase db(path);
        EXPECT_EQ(db.scalar("PRAGMA integrity_check;"), "ok");
        const std::vector<std::vector<std::string>> after = userLists(db);
        if (!c.afterCommit) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_EQ(after[0].size(), 28u);
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM portfolios_operations WHERE amount <> 5;"), "0");
        EXPECT_THAT(after[1], ElementsAre("1|140|10.0|28.0"));
        for (std::size_t list : {2, 3, 4, 7, 8})
            EXPECT_TRUE(after[list].empty()) << list;
        EXPECT_THAT(after[6], ElementsAre("n|t|abc"));
    }
}
