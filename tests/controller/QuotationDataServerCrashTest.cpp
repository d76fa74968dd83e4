#include "QuotationDataServerFixture.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

#include <csignal>
#include <cstdint>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const int RowsPerBatch = 50;

void insertBatch(QuotationDataServer& server, int batch, int rows, const std::string& filler)
{
    for (int i = 0; i < rows; ++i) {
        server.query(__LINE__, "INSERT INTO shares_eod_quotations( idShare, date, close ) VALUES( "
                                   + std::to_string(batch) + ", '" + filler + "', " + std::to_string(i) + " );");
    }
}

// Runs work in a child process that reports progress through a pipe; the parent kills it with
// SIGKILL once it has read `reportsBeforeKill` reports and returns the last report it read.
std::int32_t runAndKill(const std::string& path, int reportsBeforeKill,
                        const std::function<void(QuotationDataServer&, int reportFd)>& work)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        try {
            QuotationDataServer server(path, QuotationDataServer::Lifetime::Scoped);
            server.setPragmas();
            work(server, fds[1]);
        } catch (...) {
        }
        _exit(2); // never back into the test runner
    }
    close(fds[1]);
    std::int32_t last = -1;
    for (int read_ = 0; read_ < reportsBeforeKill; ++read_) {
        if (read(fds[0], &last, sizeof last) != sizeof last)
            break;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
    // Reports written before the kill are committed too.
    std::int32_t more;
    while (read(fds[0], &more, sizeof more) == sizeof more)
        last = more;
    close(fds[0]);
    return last;
}

void report(int fd, std::int32_t value)
{
    if (write(fd, &value, sizeof value) != sizeof value)
        _exit(3);
}

std::string createDatabase(const QTemporaryDir& dir)
{
    const std::string path = dir.filePath("database.dat").toStdString();
    QuotationDataServer server(path, QuotationDataServer::Lifetime::Scoped);
    server.setPragmas();
    server.createSchema();
    return path;
}

} // namespace

TEST(QuotationDataServerCrashTest, KilledInsideATransactionKeepsExactlyTheCommittedRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = createDatabase(dir);

    const std::int32_t last = runAndKill(path, 4, [](QuotationDataServer& server, int fd) {
        for (int batch = 0; batch < 3; ++batch) {
            server.beginTransaction();
            insertBatch(server, batch, 1000, std::string(100, 'c'));
            server.endTransaction();
            report(fd, batch);
        }
        // The open transaction rewrites pages that hold committed rows, and a tiny page cache
        // makes it spill them to disk before the kill: an in-memory journal loses the old
        // contents of such pages, a write-ahead log never overwrites them.
        server.query(__LINE__, "PRAGMA cache_size = 20;");
        server.beginTransaction();
        server.query(__LINE__, "UPDATE shares_eod_quotations SET date = '" + std::string(150, 'u') + "';");
        server.query(__LINE__, "DELETE FROM shares_eod_quotations WHERE idShare = 1;");
        insertBatch(server, 3, 3000, std::string(200, 'u'));
        report(fd, 3);
        pause();
    });
    ASSERT_EQ(last, 3);

    QuotationDataServer server(path, QuotationDataServer::Lifetime::Scoped);
    server.setPragmas();
    const DataTablePtr check = server.query(__LINE__, "PRAGMA integrity_check;");
    ASSERT_EQ(check->size(), 1);
    EXPECT_EQ((*check->row(0))[0], "ok");
    RawDatabase db(path);
    EXPECT_THAT(db.rows("SELECT idShare, COUNT(*), MIN(LENGTH(date)), MAX(LENGTH(date)) FROM shares_eod_quotations "
                        "GROUP BY idShare;"),
                ::testing::ElementsAre("0|1000|100|100", "1|1000|100|100", "2|1000|100|100"));
}

TEST(QuotationDataServerCrashTest, KilledWhileCommittingKeepsWholeTransactionsOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = createDatabase(dir);

    // The kill lands anywhere in a stream of commits, in the middle of one as likely as not.
    const std::int32_t last = runAndKill(path, 40, [](QuotationDataServer& server, int fd) {
        for (int batch = 0;; ++batch) {
            server.beginTransaction();
            insertBatch(server, batch, RowsPerBatch, "x");
            server.endTransaction();
            report(fd, batch);
        }
    });
    ASSERT_GE(last, 39);

    QuotationDataServer server(path, QuotationDataServer::Lifetime::Scoped);
    const DataTablePtr check = server.query(__LINE__, "PRAGMA integrity_check;");
    EXPECT_EQ((*check->row(0))[0], "ok");
    RawDatabase db(path);
    const std::vector<std::string> batches =
        db.rows("SELECT idShare, COUNT(*) FROM shares_eod_quotations GROUP BY idShare ORDER BY idShare;");
    // Every reported commit is there; at most the one commit in flight at the kill beyond them.
    ASSERT_TRUE(batches.size() == size_t(last) + 1 || batches.size() == size_t(last) + 2) << batches.size();
    for (size_t batch = 0; batch < batches.size(); ++batch)
        EXPECT_EQ(batches[batch], std::to_string(batch) + "|" + std::to_string(RowsPerBatch));
}
