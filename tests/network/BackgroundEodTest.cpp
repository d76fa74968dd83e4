#include "DownloaderFixture.h"

#include "model/DataRow.h"
#include "model/DataTable.h"
#include "network/DownloadThreads.h"
#include "network/NetworkThread.h"
#include "network/ServerManager.h"
#include "network/ServiceSettings.h"
#include "support/OptionsFolder.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Clock.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QUrlQuery>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;
using boost::posix_time::ptime;
using boost::posix_time::time_from_string;

namespace {

// Warsaw is two hours ahead of UTC in May. 2013-05-17, the service's newest session, is a Friday.
ptime utcOfWarsaw(const std::string& warsaw)
{
    return time_from_string(warsaw) - boost::posix_time::hours(2);
}

// What the service of these tests serves: twelve active shares (and three archived), ten
// NewConnect shares and nine indices, each with sixty sessions of history.
const int ActiveShares = 12;
const int NcShares = 10;
const int Indices = 9;
const int Sessions = 60;

// The end-of-day data of every instrument in the background: the network thread's cycles against
// our test service, one cycle at a time on the test's thread.
class BackgroundEodTest : public DownloaderTest
{
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        ApplicationOptions& options = processOptions();
        options.set("user_id", "7");
        options.set("offline_mode", "0");
        options.set("refresh_quotation", "automatically");
        options.set("data_refresh_time", "60");
        options.set("download_eod", "all");
        downloadLists();
        _Service->clearRequests();
    }
    void TearDown() override
    {
        processOptions().set("download_eod", "selected");
        DownloaderTest::TearDown();
    }

    void downloadLists()
    {
        _Downloader->downloadSharesList();
        _Downloader->downloadArchivedSharesList();
        _Downloader->downloadNewconnectSharesList();
        _Downloader->downloadIndicesList();
    }

    // The end-of-day requests of one instrument each that the service received, as "file
    // instrument" (the name, or the name and ticker of a share), in order.
    std::vector<std::string> eodRequests() const
    {
        std::vector<std::string> requests;
        for (const RecordedRequest& r : serviceRequests()) {
            const std::string path = r.path.toStdString();
            const std::string file = path.substr(path.rfind('/') + 1);
            if (file.rfind("get_selected_", 0) != 0 || file.find("_eod_") == std::string::npos)
                continue;
            const QUrlQuery query(QString::fromLatin1(r.target.mid(r.target.indexOf('?') + 1)));
            const QString name = query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded);
            const QString ticker = query.queryItemValue(QStringLiteral("ticker"), QUrl::FullyDecoded);
            requests.push_back(file + " " + (name.isEmpty() ? ticker : name + "_" + ticker).toStdString());
        }
        return requests;
    }
    static int countOf(const std::vector<std::string>& requests, const std::string& file)
    {
        int n = 0;
        for (const std::string& r : requests)
            n += r.compare(0, file.size() + 1, file + " ") == 0 ? 1 : 0;
        return n;
    }

    // Instruments of a kind that have end-of-day bars.
    int withBars(const char* eodTable, const char* idColumn)
    {
        return std::stoi(
            (*_Database
                  ->query(__LINE__, std::string("SELECT COUNT(DISTINCT ") + idColumn + ") AS n FROM " + eodTable + ";")
                  ->row(0))["n"]);
    }
    int sharesWithBars() { return withBars("shares_eod_quotations", "idShare"); }
    // Shares other than the one of this ticker that have end-of-day bars.
    int otherSharesWithBars(const std::string& ticker)
    {
        return std::stoi((*_Database
                               ->query(__LINE__,
                                       "SELECT COUNT(DISTINCT q.idShare) AS n FROM shares_eod_quotations AS q JOIN "
                                       "shares AS s ON s.id = q.idShare WHERE s.ticker <> '" + ticker + "';")
                               ->row(0))["n"]);
    }
    int ncSharesWithBars() { return withBars("newconnect_eod_quotations", "idNCShare"); }
    int indicesWithBars() { return withBars("indices_eod_quotations", "idIndex"); }
    int archivedSharesWithBars()
    {
        return std::stoi((*_Database
                               ->query(__LINE__,
                                       "SELECT COUNT(DISTINCT q.idShare) AS n FROM shares_eod_quotations "
                                       "AS q JOIN shares AS s ON s.id = q.idShare WHERE s.is_archived = "
                                       "'TRUE';")
                               ->row(0))["n"]);
    }

    // A port of the loopback where nothing listens: a connection to it is refused.
    static std::uint16_t closedPort()
    {
        QTcpServer server;
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        const std::uint16_t port = server.serverPort();
        server.close();
        return port;
    }
    int linesStartingWith(const std::string& start) const
    {
        const std::vector<std::string> lines = _Log->lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&start](const std::string& line) {
            return line.rfind(start, 0) == 0;
        }));
    }

    // Runs cycles of the thread, each one's end-of-day requests kept apart.
    std::vector<std::vector<std::string>> runCycles(NetworkThread& thread, int cycles)
    {
        std::vector<std::vector<std::string>> perCycle;
        for (int i = 0; i < cycles; ++i) {
            _Service->clearRequests();
            thread.runCycle();
            perCycle.push_back(eodRequests());
        }
        return perCycle;
    }
};

} // namespace

TEST_F(BackgroundEodTest, EveryActiveInstrumentGetsItsBarsAFewPerCycle)
{
    // Monday before the session's bars are out: Friday's bars are the newest there can be.
    FixedClockScope clock(utcOfWarsaw("2013-05-20 12:00:00"));
    NetworkThread thread(_Downloader.get());
    thread.beginCycles();
    const std::vector<std::vector<std::string>> cycles = runCycles(thread, 10);

    std::multiset<std::string> asked;
    for (const std::vector<std::string>& cycle : cycles) {
        // A few per cycle, so that the current quotations keep their pace.
        EXPECT_LE(countOf(cycle, "get_selected_share_eod_since.php")
                      + countOf(cycle, "get_selected_index_eod_since.php")
                      + countOf(cycle, "get_selected_nc_share_eod_since.php"),
                  5);
        EXPECT_LE(countOf(cycle, "get_selected_share_eod_range.php")
                      + countOf(cycle, "get_selected_index_eod_range.php")
                      + countOf(cycle, "get_selected_nc_share_eod_range.php"),
                  10);
        asked.insert(cycle.begin(), cycle.end());
    }
    // 31 instruments at five a cycle: seven cycles.
    EXPECT_EQ(5u, cycles[0].size());
    EXPECT_EQ(1u, cycles[6].size());
    EXPECT_TRUE(cycles[7].empty() && cycles[8].empty() && cycles[9].empty()) << "everything is up to date";
    // Each instrument once, and every request one since its newest bar (none was stored).
    EXPECT_EQ(static_cast<std::size_t>(ActiveShares + NcShares + Indices), asked.size());
    EXPECT_EQ(asked.size(), std::set<std::string>(asked.begin(), asked.end()).size());

    EXPECT_EQ(ActiveShares, sharesWithBars());
    EXPECT_EQ(NcShares, ncSharesWithBars());
    EXPECT_EQ(Indices, indicesWithBars());
    EXPECT_EQ(0, archivedSharesWithBars());
    EXPECT_EQ(ActiveShares * Sessions, count("shares_eod_quotations"));
    EXPECT_EQ(0, count("etf_eod_quotations") + count("futures_eod_quotations"));
}

TEST_F(BackgroundEodTest, NothingComesInTheBackgroundUnlessEveryInstrumentAndAutomaticRefreshingAreChosen)
{
    struct Case
    {
        const char* downloadEod; // nullptr: not stored
        const char* refresh;
    };
    const Case cases[] = {
        {"selected", "automatically"}, {nullptr, "automatically"}, {"all", "manually"}, {"All", "automatically"}};
    FixedClockScope clock(utcOfWarsaw("2013-05-20 12:00:00"));
    // The instrument chosen in the chart is fetched by the chart whatever the choice.
    _Downloader->downloadSelectedEodSince("BUDOMEX", "BDX", "shrs", true, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.downloadEod ? c.downloadEod : "(none)") + " " + c.refresh);
        ScopedOptionsAbsent unset{"download_eod"};
        if (c.downloadEod)
            processOptions().set("download_eod", c.downloadEod);
        processOptions().set("refresh_quotation", c.refresh);
        NetworkThread thread(_Downloader.get());
        thread.beginCycles();
        for (const std::vector<std::string>& cycle : runCycles(thread, 10))
            EXPECT_TRUE(cycle.empty());
        EXPECT_EQ(1, sharesWithBars());
        EXPECT_EQ(0, ncSharesWithBars() + indicesWithBars());
    }
}

// The queues live as long as the program; a new run fills them from what is stored, so it goes
// on with the instruments the last run did not reach, and asks for none of those it did again.
TEST_F(BackgroundEodTest, ANewRunGoesOnWhereTheLastOneStopped)
{
    FixedClockScope clock(utcOfWarsaw("2013-05-20 12:00:00"));
    std::multiset<std::string> asked;
    {
        NetworkThread thread(_Downloader.get());
        thread.beginCycles();
        for (const std::vector<std::string>& cycle : runCycles(thread, 2))
            asked.insert(cycle.begin(), cycle.end());
    }
    ASSERT_EQ(10u, asked.size());
    EXPECT_EQ(10, sharesWithBars());

    makeDownloader(); // the next run of the program
    NetworkThread thread(_Downloader.get());
    thread.beginCycles();
    for (const std::vector<std::string>& cycle : runCycles(thread, 8))
        asked.insert(cycle.begin(), cycle.end());
    EXPECT_EQ(static_cast<std::size_t>(ActiveShares + NcShares + Indices), asked.size());
    EXPECT_EQ(asked.size(), std::set<std::string>(asked.begin(), asked.end()).size()) << "nothing asked for twice";
    EXPECT_EQ(ActiveShares, sharesWithBars());
    EXPECT_EQ(NcShares, ncSharesWithBars());
    EXPECT_EQ(Indices, indicesWithBars());
}

// History stored only from some date on is completed before its oldest bar once the newest bars
// are in: the instruments still behind then are asked for their range.
TEST_F(BackgroundEodTest, InstrumentsStillBehindAfterTheSinceDownloadsAreAskedForTheirOlderHistory)
{
    // The service has nothing newer than Friday; on Monday evening every instrument is behind.
    FixedClockScope clock(utcOfWarsaw("2013-05-20 19:30:00"));
    NetworkThread thread(_Downloader.get());
    thread.beginCycles();
    const std::vector<std::vector<std::string>> cycles = runCycles(thread, 12);
    int since = 0;
    int range = 0;
    for (const std::vector<std::string>& cycle : cycles) {
        since += countOf(cycle, "get_selected_share_eod_since.php") + countOf(cycle, "get_selected_index_eod_since.php")
            + countOf(cycle, "get_selected_nc_share_eod_since.php");
        range += countOf(cycle, "get_selected_share_eod_range.php") + countOf(cycle, "get_selected_index_eod_range.php")
            + countOf(cycle, "get_selected_nc_share_eod_range.php");
    }
    const int instruments = ActiveShares + NcShares + Indices;
    EXPECT_EQ(instruments, since);
    EXPECT_EQ(instruments, range);
    // Seven cycles of since, then four of range at ten a cycle; the twelfth asks for nothing.
    EXPECT_EQ(10, countOf(cycles[7], "get_selected_share_eod_range.php"));
    EXPECT_TRUE(cycles[11].empty());
    EXPECT_EQ(ActiveShares * Sessions, count("shares_eod_quotations"));
}

// While the chart downloads the instrument it shows, the background sends nothing: the chosen
// instrument goes first.
TEST_F(BackgroundEodTest, TheInstrumentChosenInTheChartGoesFirst)
{
    FixedClockScope clock(utcOfWarsaw("2013-05-20 12:00:00"));
    // The chart's download waits three seconds for its first reply.
    _Service->setFailure(QString::fromStdString(apiPath("get_selected_share_eod_since.php")), TestService::Slow, 1,
                         3000);
    DownloadSelectedEodThread chart(_Downloader.get());
    chart.setParameters("BUDOMEX", "BDX", "shrs", true, true, false);
    chart.start();
    ASSERT_TRUE(eventually([this] { return requestsTo("get_selected_share_eod_since.php") == 1; }));

    NetworkThread thread(_Downloader.get());
    thread.beginCycles();
    thread.runCycle();
    EXPECT_EQ(1,
              requestsTo("get_selected_share_eod_since.php") + requestsTo("get_selected_index_eod_since.php")
                  + requestsTo("get_selected_nc_share_eod_since.php"))
        << "no background request while the chart's download runs";
    ASSERT_TRUE(chart.wait(30000));
    const std::vector<std::string> chosen = eodRequests();
    ASSERT_EQ(2u, chosen.size()); // since and range of the chart
    EXPECT_EQ("get_selected_share_eod_since.php BUDOMEX_BDX", chosen[0]);

    _Service->clearRequests();
    thread.runCycle();
    const std::vector<std::string> background = eodRequests();
    EXPECT_FALSE(background.empty());
    EXPECT_LE(background.size(), 5u);
    for (const std::string& request : background)
        EXPECT_EQ(std::string::npos, request.find("BUDOMEX")) << "the chosen instrument is up to date already";
}

// In the hour after the session's bars are out, every five minutes, a kind whose newest stored
// session is not today's, or covers less than 80% of its active instruments, is queued again.
TEST_F(BackgroundEodTest, AfterTheSessionAQueueIsRefilledWhenTheNewestSessionIsMissingOrThin)
{
    struct Case
    {
        const char* warsaw; // Monday 2013-05-20
        int sharesWithTodaysBar; // of the twelve
        int shareRequests; // since requests of shares in the cycle after the check
    };
    const Case cases[] = {
        {"2013-05-20 18:01:00", 0, 0}, // not yet
        {"2013-05-20 18:01:01", 0, 5}, // Friday's session is the newest: all twelve are queued
        {"2013-05-20 18:59:59", 0, 5},  {"2013-05-20 19:00:00", 0, 0}, // too late
        {"2013-05-20 18:30:00", 9, 3}, // 9 of 12 below 80%: the three without today's bar
        {"2013-05-20 18:30:00", 10, 0}, // 10 of 12 is enough
    };
    // Every instrument up to date on Monday at noon.
    {
        FixedClockScope noon(utcOfWarsaw("2013-05-20 12:00:00"));
        NetworkThread thread(_Downloader.get());
        thread.beginCycles();
        runCycles(thread, 8);
        ASSERT_EQ(ActiveShares, sharesWithBars());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.warsaw) + " " + std::to_string(c.sharesWithTodaysBar));
        _Database->query(__LINE__, "DELETE FROM shares_eod_quotations WHERE date = '2013-05-20';");
        _Database->query(__LINE__,
                         "INSERT INTO shares_eod_quotations( idShare, date, close ) SELECT id, '2013-05-20', "
                         "10 FROM shares WHERE is_archived = 'FALSE' ORDER BY name LIMIT "
                             + std::to_string(c.sharesWithTodaysBar) + ";");
        makeDownloader(); // empty queues
        FixedClockScope clock(utcOfWarsaw("2013-05-20 12:00:00"));
        NetworkThread thread(_Downloader.get());
        thread.beginCycles();
        runCycles(thread, 2); // queues filled, nothing behind, both phases over
        Clock::setUniversalTime(utcOfWarsaw(c.warsaw));
        _Service->clearRequests();
        thread.runCycle(); // counts the hours since noon
        thread.runCycle(); // the check
        const std::vector<std::vector<std::string>> after = runCycles(thread, 1);
        EXPECT_EQ(c.shareRequests, countOf(after[0], "get_selected_share_eod_since.php"));
    }
}

// The thread's stop ends a background download in the middle of its reply, within the stop's bound.
TEST_F(BackgroundEodTest, TheThreadStopsPromptlyInTheMiddleOfABackgroundDownload)
{
    processOptions().set("is_initialized", "1");
    _Service->setFailure(QString::fromStdString(apiPath("get_selected_share_eod_since.php")), TestService::Stall, -1,
                         20000);
    auto thread = std::make_unique<NetworkThread>(_Downloader.get());
    thread->setPauses(std::chrono::milliseconds(20), std::chrono::milliseconds(10));
    thread->start();
    // The service holds the reply back: the download is in the middle of it from here on.
    ASSERT_TRUE(eventually([this] { return requestsTo("get_selected_share_eod_since.php") > 0; }));

    thread->terminate();
    EXPECT_FALSE(thread->isRunning());
    const std::vector<std::string> lines = _Log->lines();
    EXPECT_EQ(0, std::count(lines.begin(), lines.end(), "Terminating networkThread error"));
    EXPECT_EQ(0, count("shares_eod_quotations")) << "the cut reply stored nothing";
    EXPECT_EQ(1, requestsTo("get_selected_share_eod_since.php")) << "no request after the stop";
}

// Background downloads that fail take their instruments off the queue for a while: the next
// instruments of the queue go on, the evening's downloads after them in the cycle still run, and a
// failed instrument is asked for again one cycle later, then two cycles after its second failure.
TEST_F(BackgroundEodTest, FailedDownloadsWaitTheirTurnAndHoldTheEveningDownloadsNotBack)
{
    const ptime at = utcOfWarsaw("2013-05-20 17:51:00");
    FixedClockScope clock(at - boost::posix_time::hours(2));
    NetworkThread thread(_Downloader.get());
    thread.beginCycles();
    Clock::setUniversalTime(at);
    _Service->setFailure(QString::fromStdString(apiPath("get_selected_share_eod_since.php")), TestService::ErrorPage);
    const std::vector<std::string> first = runCycles(thread, 1)[0];
    ASSERT_EQ(5u, first.size()) << "the cycle's five, each asked once";
    EXPECT_EQ(5u, std::set<std::string>(first.begin(), first.end()).size());

    _Service->clearRequests();
    thread.runCycle(); // the evening's downloads are due now
    EXPECT_GT(requestsTo("get_avg_nbp_quotations_since.php"), 0);
    EXPECT_GT(requestsTo("get_investment_funds_quotations_since.php"), 0);
    EXPECT_EQ(first, eodRequests()) << "back after one cycle, in their order";

    _Service->clearFailures();
    const std::vector<std::string> others = runCycles(thread, 1)[0];
    ASSERT_EQ(5u, others.size());
    for (const std::string& request : others)
        EXPECT_EQ(first.end(), std::find(first.begin(), first.end(), request)) << request << " waits two cycles now";
    EXPECT_EQ(first, runCycles(thread, 1)[0]);
    EXPECT_EQ(10, sharesWithBars());
}

namespace {

// The ways one instrument's replies fail.
class BackgroundEodFailureTest : public BackgroundEodTest, public ::testing::WithParamInterface<const char*>
{
};

} // namespace

// One share whose every request fails holds no other instrument back: the others get their bars in
// the seven cycles the queues take without a failure (30 instruments and the failing one's three
// turns in those cycles' 35 requests), and the failing one is asked for again one cycle after its
// first failure, then two, four, eight and sixteen cycles later: six turns in 40 cycles (against 40
// when it was asked every cycle), each of at most the three attempts of one download, its failure
// logged once a turn.
TEST_P(BackgroundEodFailureTest, OneFailingShareHoldsNothingBackAndIsAskedForAtAGrowingInterval)
{
    FixedClockScope clock(utcOfWarsaw("2013-05-20 12:00:00"));
    ASSERT_TRUE(_Service->setFailure(QStringLiteral("*"), GetParam(), -1, 3000, QStringLiteral("BDX")));
    NetworkThread thread(_Downloader.get());
    thread.beginCycles();
    std::vector<std::vector<std::string>> cycles = runCycles(thread, 7);
    EXPECT_EQ(ActiveShares - 1, otherSharesWithBars("BDX"));
    EXPECT_EQ(NcShares, ncSharesWithBars());
    EXPECT_EQ(Indices, indicesWithBars());

    for (std::vector<std::string>& cycle : runCycles(thread, 33))
        cycles.push_back(std::move(cycle));
    std::vector<int> turns;
    for (int i = 0; i < static_cast<int>(cycles.size()); ++i) {
        const int asked = static_cast<int>(
            std::count_if(cycles[i].begin(), cycles[i].end(),
                          [](const std::string& r) { return r.find("BDX") != std::string::npos; }));
        EXPECT_LE(asked, 3) << "cycle " << i;
        if (asked > 0)
            turns.push_back(i);
    }
    ASSERT_FALSE(turns.empty());
    // After a failure the service is asked the since-request of the instrument it served last,
    // the request before the failing share's (probes included: they ask that same instrument);
    // when the share was the first of all, nothing was served yet and its failure is its own.
    const auto isBdx = [](const std::string& r) { return r.find("BDX") != std::string::npos; };
    for (const int turn : turns) {
        SCOPED_TRACE("cycle " + std::to_string(turn));
        std::vector<std::string> before;
        for (int i = 0; i < turn; ++i)
            before.insert(before.end(), cycles[i].begin(), cycles[i].end());
        const std::vector<std::string>& cycle = cycles[turn];
        const auto first = std::find_if(cycle.begin(), cycle.end(), isBdx);
        before.insert(before.end(), cycle.begin(), first);
        const auto served = std::find_if_not(before.rbegin(), before.rend(), isBdx);
        if (served == before.rend())
            continue;
        const auto probe = std::find_if_not(first, cycle.end(), isBdx);
        ASSERT_NE(cycle.end(), probe) << "no request after the failure";
        EXPECT_EQ(served->substr(served->find(' ')), probe->substr(probe->find(' ')));
        EXPECT_NE(std::string::npos, probe->find("_eod_since.php ")) << *probe;
    }
    const int f = turns[0];
    EXPECT_LE(f, 2) << "a share among the first twelve of the queue";
    EXPECT_EQ((std::vector<int>{f, f + 1, f + 3, f + 7, f + 15, f + 31}), turns);
    const std::vector<std::string> lines = _Log->lines();
    EXPECT_EQ(6, std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                  return line.rfind("Background end-of-day download of BUDOMEX (BDX) failed: ", 0) == 0;
              }));
    EXPECT_EQ(0, std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                  return line.find("the service is unreachable") != std::string::npos;
              })) << "the service answered every time";

    // The chart's own download of the waiting share is not held back.
    _Service->clearFailures();
    _Service->clearRequests();
    _Downloader->downloadSelectedEodSince("BUDOMEX", "BDX", "shrs", true, false);
    EXPECT_EQ(1, requestsTo("get_selected_share_eod_since.php"));
    EXPECT_EQ(ActiveShares, sharesWithBars());
}

INSTANTIATE_TEST_SUITE_P(FailureModes, BackgroundEodFailureTest,
                         ::testing::Values(TestService::ErrorPage, TestService::Refuse, TestService::BadXml,
                                           TestService::Truncated, TestService::Drop, TestService::Empty));

namespace {

// The ways the whole service fails: no connection (nothing listens on its port), a TLS handshake
// that fails (its certificate not trusted), and a service that accepts the connection but answers
// every request of every path with a failure.
struct Outage
{
    const char* name;
    const char* failureMode; // for every path; nullptr: the connection fails
    bool portClosed;         // without a failure mode: nothing listens; else the certificate fails
};

class BackgroundEodOutageTest : public BackgroundEodTest, public ::testing::WithParamInterface<Outage>
{
protected:
    void beginOutage()
    {
        const Outage& outage = GetParam();
        if (outage.failureMode) {
            ASSERT_TRUE(_Service->setFailure(QStringLiteral("*"), outage.failureMode));
            return;
        }
        ServiceSettings settings;
        settings.hosts = {_Service->host().toStdString()};
        settings.port = outage.portClosed ? closedPort() : _Service->port();
        // Without the test's CA only the system's are trusted, and none of them signed the
        // service's certificate.
        settings.caFile = outage.portClosed ? _Service->caCertificatePath().toStdString() : std::string();
        _Downloader->setServers(std::make_shared<ServerManager>(settings));
    }
    void endOutage()
    {
        ASSERT_TRUE(_Service->clearFailures());
        _Downloader->setServers(_Servers);
    }
};

} // namespace

// The service fails every request for ten cycles, then answers again. No instrument's wait grows
// meanwhile, so the download goes on after it as if it had not been: 31 instruments at five a
// cycle (the twelve shares, the nine indices, the ten NewConnect shares), twenty of them before
// the outage, the eleven left in the three cycles after it (5, 5, 1), the one asked for when the
// outage began first of all. The question whether the service answers is the since-request of
// the instrument it served last, the eighth index: during the outage it is, besides the attempts
// of the download that began it, the only request, once a cycle (none reach the service when the
// connection fails), and it opens the first cycle after. The log says once that the service is
// unreachable and once that it answers again, no instrument's failure, and nowhere the sid.
TEST_P(BackgroundEodOutageTest, AnOutageHoldsNoInstrumentBackOnceTheServiceAnswersAgain)
{
    FixedClockScope clock(utcOfWarsaw("2013-05-20 12:00:00"));
    NetworkThread thread(_Downloader.get());
    thread.beginCycles();
    std::vector<std::string> asked;
    for (const std::vector<std::string>& cycle : runCycles(thread, 4))
        asked.insert(asked.end(), cycle.begin(), cycle.end());
    ASSERT_EQ(20u, asked.size());
    const std::string probe = asked.back();
    ASSERT_EQ(0u, probe.rfind("get_selected_index_eod_since.php ", 0)) << probe;

    beginOutage();
    const bool requestsReach = GetParam().failureMode != nullptr;
    const std::vector<std::vector<std::string>> during = runCycles(thread, 10);
    endOutage();
    std::vector<std::string> failing = during[0];
    if (requestsReach) {
        ASSERT_FALSE(failing.empty());
        EXPECT_EQ(probe, failing.back()) << "the failure is followed by the question";
        failing.pop_back();
    }
    const std::set<std::string> askedDuring(failing.begin(), failing.end());
    EXPECT_LE(askedDuring.size(), 1u) << "the first failure pauses the step";
    EXPECT_LE(failing.size(), 3u) << "the attempts of one download";
    for (std::size_t i = 1; i < during.size(); ++i) {
        EXPECT_EQ(requestsReach ? std::vector<std::string>{probe} : std::vector<std::string>{}, during[i])
            << "cycle " << i << " of the outage asks only whether the service answers";
    }
    EXPECT_EQ(1, linesStartingWith("Background end-of-day download: the service is unreachable ("));
    EXPECT_EQ(0, linesStartingWith("Background end-of-day download: the service answers again"));

    std::vector<std::vector<std::string>> after = runCycles(thread, 4);
    ASSERT_FALSE(after[0].empty());
    EXPECT_EQ(probe, after[0][0]) << "the question comes first";
    after[0].erase(after[0].begin());
    std::vector<std::size_t> sizes;
    for (const std::vector<std::string>& cycle : after) {
        sizes.push_back(cycle.size());
        asked.insert(asked.end(), cycle.begin(), cycle.end());
    }
    EXPECT_EQ((std::vector<std::size_t>{5, 5, 1, 0}), sizes);
    if (!askedDuring.empty() && !after[0].empty())
        EXPECT_EQ(*askedDuring.begin(), after[0][0]);
    EXPECT_EQ(static_cast<std::size_t>(ActiveShares + NcShares + Indices), asked.size());
    EXPECT_EQ(asked.size(), std::set<std::string>(asked.begin(), asked.end()).size()) << "each asked for once";
    EXPECT_EQ(ActiveShares, sharesWithBars());
    EXPECT_EQ(NcShares, ncSharesWithBars());
    EXPECT_EQ(Indices, indicesWithBars());
    EXPECT_EQ(ActiveShares * Sessions, count("shares_eod_quotations"));
    EXPECT_EQ(Indices * Sessions, count("indices_eod_quotations")) << "the questions stored no bar twice";

    EXPECT_EQ(1, linesStartingWith("Background end-of-day download: the service is unreachable ("));
    EXPECT_EQ(1, linesStartingWith(
                     "Background end-of-day download: the service answers again; the download goes on"));
    EXPECT_EQ(0, linesStartingWith("Background end-of-day download of "));
    const std::vector<std::string> lines = _Log->lines();
    const auto unreachable = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Background end-of-day download: the service is unreachable (", 0) == 0;
    });
    const auto back = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Background end-of-day download: the service answers again", 0) == 0;
    });
    EXPECT_LT(unreachable, back);
    for (const std::string& line : lines)
        EXPECT_EQ(std::string::npos, line.find(_Identity.sid)) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Outages, BackgroundEodOutageTest,
    ::testing::Values(Outage{"ConnectionRefused", nullptr, true}, Outage{"CertificateNotTrusted", nullptr, false},
                      Outage{"ErrorPage", TestService::ErrorPage, false}, Outage{"Refuse", TestService::Refuse, false},
                      Outage{"BadXml", TestService::BadXml, false}, Outage{"Truncated", TestService::Truncated, false},
                      Outage{"Drop", TestService::Drop, false}, Outage{"Empty", TestService::Empty, false}),
    [](const ::testing::TestParamInfo<Outage>& info) { return std::string(info.param.name); });

// Error pages on every path from the start, before the service served any instrument: nothing
// tells the service's failure from the instruments', so each failure is the instrument's own and
// it waits as one failing alone would. Worked by hand, five a cycle, the waits counted in cycles:
//   cycle 0: shares 1-5 fail, each waits 1 (back in cycle 1)
//   cycle 1: shares 1-5 again, each waits 2 (back in cycle 3)
//   cycle 2: shares 6-10 fail, each waits 1 (back in cycle 3)
//   cycle 3: shares 1-10 are back, in the queue's order: shares 1-5, each waits 4
//   cycle 4: shares 6-10, each waits 2
// The service is never taken for unreachable.
TEST_F(BackgroundEodTest, ErrorPagesBeforeAnyInstrumentWasServedAreTheInstrumentsOwnFailures)
{
    FixedClockScope clock(utcOfWarsaw("2013-05-20 12:00:00"));
    ASSERT_TRUE(_Service->setFailure(QStringLiteral("*"), TestService::ErrorPage));
    NetworkThread thread(_Downloader.get());
    thread.beginCycles();
    std::vector<std::vector<std::string>> cycles;
    std::vector<std::vector<std::string>> waits;
    for (int i = 0; i < 5; ++i) {
        const std::size_t logged = _Log->lines().size();
        cycles.push_back(runCycles(thread, 1)[0]);
        const std::vector<std::string> lines = _Log->lines();
        std::vector<std::string> cycleWaits;
        for (std::size_t j = logged; j < lines.size(); ++j) {
            if (lines[j].rfind("Background end-of-day download of ", 0) == 0)
                cycleWaits.push_back(lines[j].substr(lines[j].rfind("; asked for again in ")));
        }
        waits.push_back(cycleWaits);
        EXPECT_EQ(0, linesStartingWith("Background end-of-day download: the service is unreachable"));
    }
    const auto all = [](const char* wait) {
        return std::vector<std::string>(5, std::string("; asked for again in ") + wait + " cycle(s)");
    };
    EXPECT_EQ((std::vector<std::vector<std::string>>{all("1"), all("2"), all("1"), all("4"), all("2")}), waits);
    for (const std::vector<std::string>& cycle : cycles) {
        ASSERT_EQ(5u, cycle.size());
        for (const std::string& request : cycle)
            EXPECT_EQ(0u, request.rfind("get_selected_share_eod_since.php ", 0)) << request;
    }
    EXPECT_EQ(cycles[0], cycles[1]);
    const std::set<std::string> first(cycles[0].begin(), cycles[0].end());
    const std::set<std::string> second(cycles[2].begin(), cycles[2].end());
    EXPECT_EQ(5u, first.size());
    EXPECT_EQ(5u, second.size());
    for (const std::string& request : second)
        EXPECT_EQ(0u, first.count(request)) << request;
    EXPECT_EQ(first, std::set<std::string>(cycles[3].begin(), cycles[3].end()));
    EXPECT_EQ(second, std::set<std::string>(cycles[4].begin(), cycles[4].end()));
}

// A refused connection before the service served any instrument is the service's failure all the
// same: for ten cycles no instrument's wait grows and no request gets through; the question each
// cycle is the since-request of the share whose download failed first. Once the service answers,
// that question brings the share's bars, and the 31 instruments come in seven cycles at five a
// cycle (the first share found up to date in its slot), each asked for once.
TEST_F(BackgroundEodTest, ARefusedConnectionBeforeAnyInstrumentWasServedPausesWithoutWaits)
{
    FixedClockScope clock(utcOfWarsaw("2013-05-20 12:00:00"));
    ServiceSettings settings;
    settings.hosts = {_Service->host().toStdString()};
    settings.port = closedPort();
    settings.caFile = _Service->caCertificatePath().toStdString();
    _Downloader->setServers(std::make_shared<ServerManager>(settings));
    NetworkThread thread(_Downloader.get());
    thread.beginCycles();
    for (const std::vector<std::string>& cycle : runCycles(thread, 10))
        EXPECT_TRUE(cycle.empty());
    EXPECT_EQ(1, linesStartingWith("Background end-of-day download: the service is unreachable ("));
    EXPECT_EQ(0, linesStartingWith("Background end-of-day download of "));
    EXPECT_EQ(0, sharesWithBars());

    _Downloader->setServers(_Servers);
    std::vector<std::string> asked;
    std::vector<std::size_t> sizes;
    for (const std::vector<std::string>& cycle : runCycles(thread, 8)) {
        sizes.push_back(cycle.size());
        asked.insert(asked.end(), cycle.begin(), cycle.end());
    }
    EXPECT_EQ((std::vector<std::size_t>{5, 5, 5, 5, 5, 5, 1, 0}), sizes);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(0u, asked[0].rfind("get_selected_share_eod_since.php ", 0)) << asked[0];
    EXPECT_EQ(static_cast<std::size_t>(ActiveShares + NcShares + Indices), asked.size());
    EXPECT_EQ(asked.size(), std::set<std::string>(asked.begin(), asked.end()).size()) << "each asked for once";
    EXPECT_EQ(ActiveShares, sharesWithBars());
    EXPECT_EQ(NcShares, ncSharesWithBars());
    EXPECT_EQ(Indices, indicesWithBars());
    EXPECT_EQ(ActiveShares * Sessions, count("shares_eod_quotations"));
    EXPECT_EQ(1, linesStartingWith("Background end-of-day download: the service answers again; the download goes on"));
    EXPECT_EQ(0, linesStartingWith("Background end-of-day download of "));
}
