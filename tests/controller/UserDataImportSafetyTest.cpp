// The user-data import as one transaction (a refused document, a stop and a killed process leave
// the database as it was), the outline the import dialog asks about, and the removal of the notes.

#include "UserDataFixture.h"

#include "controller/dataserver/QuotationDataServer.h"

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
