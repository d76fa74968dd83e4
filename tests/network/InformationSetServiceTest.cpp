#include "DownloaderFixture.h"

#include "controller/TaskDispatcher.h"
#include "model/Information.h"
#include "model/InformationSet.h"
#include "model/StockList.h"
#include "model/UserAccount.h"
#include "model/UserAccountsManager.h"
#include "network/DownloadThreads.h"
#include "network/JsonRpcRequest.h"
#include "network/ServerManager.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/ServiceEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// The progress of the step "InformationSet", in the order delivered.
class NewsProgress : public Vuz::Receiver
{
public:
    NewsProgress()
    {
        setName("TestNewsProgress");
        Vuz::Engine::instance()->registerReceiver(this);
        setHandler(Vuz::messageTypeId<EvtProgressChanged>(), this, &NewsProgress::onProgress);
        Vuz::Engine::instance()->registerEventListener(Vuz::messageTypeId<EvtProgressChanged>(), this);
    }
    void onProgress(Vuz::MessagePtr message)
    {
        const auto& event = static_cast<const EvtProgressChanged&>(*message);
        if (event.getStepName() == "InformationSet" && event.getTotal() == 100)
            values.push_back(event.getCurrent());
    }
    std::vector<int> values;
};

// The service's news of its first share, "ŁÓDZKIE ZAKŁADY" (agency ids from 100000), dated back
// from the service's last day, 2013-05-17. Sorted by date, as the reply lists them:
//   100003 2013-04-26 espi | 100002 2013-05-03 ebi  | 100006 2013-05-08 ebi | 100001 2013-05-10 ebi
//   100004 2013-05-14 espi (a title with ', " and ;) | 100006 2013-05-15 espi
//   100005 2013-05-16 09:00 espi | 100005 2013-05-16 16:45 espi (again that day) | 100000 2013-05-17 espi
class InformationSetServiceTest : public DownloaderTest
{
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        setNews("normal");
        _Downloader->downloadSharesList();
        const std::string id = _Database->getShareIdByName(ShareName, false);
        ASSERT_FALSE(id.empty());
        _Stock = std::make_shared<Stock>(id, ShareName, "LZK", "shrs");
        _Stock->setData();
        set().setDatabase(_Database.get());
        logIn();
        _Service->clearRequests();
        Vuz::Engine::instance()->processMessages();
    }
    void TearDown() override
    {
        setNews("normal");
        UserAccountsManager::instance()->setCurrentAccount(nullptr);
        _Stock.reset();
        DownloaderTest::TearDown();
    }
    void setNews(const std::string& mode, int limit = 0)
    {
        std::string target = "/__test/news?mode=" + mode;
        if (limit > 0)
            target += "&limit=" + std::to_string(limit);
        ASSERT_FALSE(_Service->get(QByteArray::fromStdString(target)).isEmpty());
    }
    void logIn()
    {
        auto account = std::make_shared<UserAccount>(_Identity.login, "digest", false, "nick");
        account->setSid(_Identity.sid);
        UserAccountsManager::instance()->setCurrentAccount(account);
    }
    InformationSet& set() { return *_Stock->getInformationSet(); }
    // Builds the set's request and runs it here, as a worker would, through the test's downloader.
    std::shared_ptr<JsonRpcRequest> fetch()
    {
        auto request = std::dynamic_pointer_cast<JsonRpcRequest>(set().requestUpdate());
        if (!request)
            return request;
        request->setTransport([this](const std::string& path, const std::string& body) {
            return _Downloader->httpsPost(path, body, "application/json", false);
        });
        request->run();
        return request;
    }
    void deliverEvents()
    {
        for (int pass = 0; pass < 5; ++pass)
            Vuz::Engine::instance()->processMessages();
    }
    int storedTitles(const std::string& title)
    {
        return _Database->query(__LINE__, "SELECT id FROM informations WHERE title = ?", {title})->size();
    }

    static constexpr const char* ShareName = "ŁÓDZKIE ZAKŁADY";
    StockPtr _Stock;
};

TEST_F(InformationSetServiceTest, TheRequestAsksForEverythingFirstAndLaterFromTheNewestItem)
{
    ASSERT_TRUE(fetch());
    const std::string first = R"({"jsonrpc": "2.0", "method": "getInformationSet", "params": {"stockName": ")"
                              "\xA3\xD3" "DZKIE ZAK\xA3" "ADY"
                              R"(", "stockType": "shrs", "start": "1989-01-01 00:00:00", "end": "", "sid": "S3CR3TSID"}, "id": )";
    std::vector<RecordedRequest> requests = serviceRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(QByteArray::fromStdString(ServerManager::getApiPath()), requests[0].path);
    EXPECT_EQ(0, requests[0].body.toStdString().find(first)) << requests[0].body.toStdString();

    _Service->clearRequests();
    ASSERT_TRUE(fetch());
    requests = serviceRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_TRUE(requests[0].body.contains("\"start\": \"2013-05-17 ")) << requests[0].body.toStdString();
    // Nothing newer: the set holds what it held.
    EXPECT_EQ(8, set().getCount());
}

TEST_F(InformationSetServiceTest, WithoutALoggedInAccountNothingIsAsked)
{
    UserAccountsManager::instance()->setCurrentAccount(nullptr);
    EXPECT_FALSE(set().requestUpdate());
    EXPECT_TRUE(serviceRequests().empty());
}

// What the reply's handling posts (the request's two events become 10 and 15 on delivery).
TEST_F(InformationSetServiceTest, ProgressFollowsTheReply)
{
    const struct
    {
        const char* mode;
        int limit;
        std::vector<int> fromReply; // posted by the handling, in order
        bool parsed;
    } cases[] = {
        {"normal", 2, {57, 100}, true},
        {"normal", 1, {100}, true},
        {"normal", 0, {24, 33, 43, 52, 62, 71, 81, 90, 100}, true},
        {"error", 0, {100}, true},
        {"unparsable", 0, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.limit));
        setNews(c.mode, c.limit);
        set().reset(false);
        NewsProgress progress;
        ASSERT_TRUE(fetch());
        deliverEvents();
        std::vector<int> reply;
        int tens = 0, fifteens = 0;
        for (const int value : progress.values) {
            if (value == 10)
                ++tens;
            else if (value == 15)
                ++fifteens;
            else
                reply.push_back(value);
        }
        EXPECT_EQ(c.fromReply, reply);
        EXPECT_EQ(1, tens);
        EXPECT_EQ(1, fifteens);
    }
}

TEST_F(InformationSetServiceTest, AnErrorReplyIsLoggedAndStoresNothing)
{
    setNews("error");
    ASSERT_TRUE(fetch());
    EXPECT_EQ(0, set().getCount());
    EXPECT_EQ(0, count("informations"));
    const std::vector<std::string> lines = _Log->lines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "!!!ERROR API: Usługa chwilowo niedostępna"));
}

// A progress event of a request that is no longer the newest is not this set's to report.
TEST_F(InformationSetServiceTest, DownloadEventsOfAnOlderRequestAreIgnored)
{
    NewsProgress progress;
    ASSERT_TRUE(fetch());
    JsonRpcRequest newer; // a request made after the events were posted
    deliverEvents();
    EXPECT_EQ(std::vector<int>({24, 33, 43, 52, 62, 71, 81, 90, 100}), progress.values);
}

// The same id twice on one day is kept and stored once; on two days (and two types) both stay;
// titles with quotes and semicolons are stored and read back as they came.
TEST_F(InformationSetServiceTest, RepliesAreStoredOnceAndReadBackUnchanged)
{
    ASSERT_TRUE(fetch());
    EXPECT_EQ(8, set().getCount());
    EXPECT_EQ(8, count("informations"));
    EXPECT_FALSE(_Database->isTransactionOpen());

    const auto twice = set().getInformation("2013-05-16");
    ASSERT_TRUE(twice);
    ASSERT_EQ(1u, twice->size());
    EXPECT_EQ("2013-05-16 09:00:00", twice->at(100005)->getDate());
    ASSERT_TRUE(set().getInformation("2013-05-08"));
    EXPECT_EQ(2, set().getInformation("2013-05-08")->at(100006)->getKind());
    ASSERT_TRUE(set().getInformation("2013-05-15"));
    EXPECT_EQ(1, set().getInformation("2013-05-15")->at(100006)->getKind());

    const std::string quoted = std::string(ShareName) + ": Odpowiedź 'Zarządu'; pytania \"akcjonariuszy\" – żółć";
    const auto tuesday = set().getInformation("2013-05-14");
    ASSERT_TRUE(tuesday);
    EXPECT_EQ(quoted, tuesday->at(100004)->getTitle());
    EXPECT_EQ("RB", tuesday->at(100004)->getSubtype());
    EXPECT_EQ(1, storedTitles(quoted));

    // Read back from the database into a fresh set.
    _Stock->setData();
    set().setDatabase(_Database.get());
    set().loadFromDatabase();
    EXPECT_EQ(8, set().getCount());
    EXPECT_EQ("2013-05-17", set().getLastDate().substr(0, 10));
    ASSERT_TRUE(set().getInformation("2013-05-14"));
    EXPECT_EQ(quoted, set().getInformation("2013-05-14")->at(100004)->getTitle());
    EXPECT_EQ(1, set().getInformation("2013-05-14")->at(100004)->getKind());
}

// An id that is no number ends the reply at that item: what came before stays, stored and held,
// and the transaction is closed on the worker, so another thread's transaction begins at once.
TEST_F(InformationSetServiceTest, ABadIdEndsTheReplyWithItsTransactionClosed)
{
    setNews("bad_id");
    NewsProgress progress;
    std::thread worker([this] { fetch(); });
    worker.join();
    EXPECT_EQ(1, set().getCount());
    EXPECT_EQ(1, count("informations"));
    EXPECT_FALSE(_Database->isTransactionOpen());
    const std::vector<std::string> lines = _Log->lines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "!!!ERROR: invalid stoi argument"));

    auto other = std::async(std::launch::async, [this] {
        _Database->beginTransaction();
        _Database->endTransaction();
    });
    EXPECT_EQ(std::future_status::ready, other.wait_for(std::chrono::seconds(5)));
    deliverEvents();
    std::vector<int> fromReply;
    std::copy_if(progress.values.begin(), progress.values.end(), std::back_inserter(fromReply),
                 [](int value) { return value != 10 && value != 15; });
    EXPECT_EQ(std::vector<int>({100}), fromReply);
}

TEST_F(InformationSetServiceTest, AnItemWithoutDateIsLoggedAndTheRestIsStored)
{
    setNews("no_date");
    ASSERT_TRUE(fetch());
    EXPECT_EQ(7, set().getCount());
    EXPECT_EQ(7, count("informations"));
    EXPECT_FALSE(set().getInformation("2013-05-03"));
    const std::vector<std::string> lines = _Log->lines();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "!!!ERROR API: Cannot add inforamtion to set - no datetime."));
}

// The one-instrument download fills the set through the worker pool, and the chart's day lookup
// finds the news.
TEST_F(InformationSetServiceTest, TheOneInstrumentDownloadFillsTheSetForTheChart)
{
    static const bool workersStarted = [] {
        TaskDispatcher::instance()->startWorkers(1);
        return true;
    }();
    (void)workersStarted;
    StockPtr stock = _Stock;
    DownloadSelectedEodThread thread(_Downloader.get());
    thread.setStockLookup([stock](const std::string&, const std::string&, const std::string&) { return stock; });
    thread.setParameters(ShareName, "LZK", "shrs", false, false, true);
    thread.start();
    ASSERT_TRUE(thread.wait(60000));
    ASSERT_TRUE(thread.newsTask() && thread.newsTask()->isFinished());
    EXPECT_EQ(8, count("informations"));
    const auto friday = set().getInformation("2013-05-17");
    ASSERT_TRUE(friday);
    EXPECT_EQ(1u, friday->count(100000));
}

} // namespace
