#include "DownloaderFixture.h"

#include "controller/Request.h"
#include "controller/TaskDispatcher.h"
#include "controller/userdata/ImportedEntries.h"
#include "model/InformationSet.h"
#include "model/StockList.h"
#include "model/UserAccount.h"
#include "model/UserAccountsManager.h"
#include "network/DownloadThreads.h"
#include "network/ServerManager.h"
#include "support/MessageBoxRecorder.h"
#include "support/OptionsFolder.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/Clock.h"
#include "utilities/Windows1250.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>
#include <new>
#include <stdexcept>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class DownloadThreadsTest : public DownloaderTest
{
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        processOptions().set("user_id", std::string("7"));
    }
    int newsRequestsFor(const std::string& name)
    {
        int n = 0;
        for (const RecordedRequest& r : serviceRequests())
            n += r.path == QByteArray::fromStdString(ServerManager::getApiPath()) && r.method == "POST"
                && r.body.contains("\"getInformationSet\"")
                && r.body.contains(QByteArray::fromStdString("\"stockName\": \"" + toWindows1250(name) + "\""));
        return n;
    }
};

// The first share of the list, with its news set writing to the test's database, as the
// program's share list would hand it out; and a logged-in account for the news requests.
class NewsTest : public DownloadThreadsTest
{
protected:
    void SetUp() override
    {
        DownloadThreadsTest::SetUp();
        static const bool workersStarted = [] {
            TaskDispatcher::instance()->startWorkers(1);
            return true;
        }();
        (void)workersStarted;
        _Downloader->downloadSharesList();
        _List = std::make_unique<StockList>(_Database.get());
        _List->onShareListChanged(nullptr);
        const DataTablePtr shares = _Database->getShareList(false);
        ASSERT_GT(shares->size(), 0);
        _Stock = _List->getStock((*shares->row(0))["name"], (*shares->row(0))["ticker"], "shrs");
        ASSERT_TRUE(_Stock && _Stock->getInformationSet());
        _Stock->getInformationSet()->setDatabase(_Database.get());
        auto account = std::make_shared<UserAccount>(_Identity.login, "digest", false, "nick");
        account->setSid(_Identity.sid);
        UserAccountsManager::instance()->setCurrentAccount(account);
        _Service->clearRequests();
    }
    void TearDown() override
    {
        UserAccountsManager::instance()->setCurrentAccount(nullptr);
        DownloadThreadsTest::TearDown();
    }
    void prepare(DownloadSelectedEodThread& thread, bool downloadEod)
    {
        StockList* list = _List.get();
        thread.setStockLookup([list](const std::string& name, const std::string& ticker, const std::string& source) {
            return list->getStock(name, ticker, source);
        });
        thread.setParameters(_Stock->getName(), _Stock->getTicker(), "shrs", false, downloadEod, true);
    }

    std::unique_ptr<StockList> _List;
    StockPtr _Stock;
};

} // namespace

TEST_F(DownloadThreadsTest, InitialDownloadStoresEveryListAndKindAndASecondRunAsksOnlyForWhatIsMissing)
{
    auto progress = std::make_shared<InitialDownloadProgress>();
    InitialServerConnectionThread thread(_Downloader.get());
    thread.setProgressDialog(progress);
    thread.start();
    ASSERT_TRUE(thread.wait(60000));
    EXPECT_TRUE(progress->done());
    EXPECT_EQ(progress->mainProgress(), 95);
    EXPECT_EQ(progress->caption(), "Pobieranie danych naprawczych...");
    EXPECT_EQ(ApplicationStatus::instance()->status(), ApplicationStatus::Succeeded);
    for (const char* table : {"shares", "indices", "etf", "currency", "world_indices"})
        EXPECT_GT(count(table), 0) << table;
    EXPECT_EQ(requestsTo("get_shares_list.php"), 1);

    // The lists are fetched once per run; the second start asks only for the quotations.
    _Service->clearRequests();
    InitialServerConnectionThread second(_Downloader.get());
    second.start();
    ASSERT_TRUE(second.wait(60000));
    EXPECT_EQ(requestsTo("get_shares_list.php"), 0);
    EXPECT_EQ(requestsTo("get_shares_quotations_since.php"), 1);
}

// On a new database the fixes name instruments that only the lists of the same download store: a fix
// applied before them is lost, its number being stored all the same.
TEST_F(DownloadThreadsTest, InitialDownloadOnANewDatabaseAppliesTheFixesAfterTheListsTheyName)
{
    const ScopedOptionsAbsent noFixApplied{"db_fix_number", "db_fix1"};
    ASSERT_EQ(count("shares"), 0);

    InitialServerConnectionThread thread(_Downloader.get());
    thread.start();
    ASSERT_TRUE(thread.wait(60000));

    // The service's fix rewriting a bar of ŻYWIEC ZDRÓJ found the share: every fix was applied.
    EXPECT_GT(_Database->getInstrumentId("ŻYWIEC ZDRÓJ", "ZYW", "shrs", false).size(), 0u);
    const std::vector<std::string> lines = _Log->lines();
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("Database fix: no instrument"), std::string::npos) << line;
    EXPECT_EQ(processOptions().get<std::string>("db_fix_number"), "8");
}

TEST_F(DownloadThreadsTest, InitialDownloadRetriesWithItsSuffixThenOffersOfflineModeOnce)
{
    ScopedMessageBoxRecorder boxes;
    boxes->setDefaultAnswer(false);
    _Service->setFailure(QStringLiteral("/dazorez/service/api/get_database_fix_list.php"), TestService::ErrorPage);
    auto progress = std::make_shared<InitialDownloadProgress>();
    InitialServerConnectionThread thread(_Downloader.get());
    thread.setProgressDialog(progress);
    thread.start();
    ASSERT_TRUE(thread.wait(60000));
    EXPECT_TRUE(progress->done());
    EXPECT_EQ(progress->caption(), "Pobieranie danych naprawczych...(Ponowna próba pobierania: 3/3)");
    EXPECT_EQ(ApplicationStatus::instance()->status(), ApplicationStatus::Failed);
    const std::vector<std::string> lines = _Log->lines();
    const auto logged = [&lines](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("ERROR!!!: Initial data download error: "));
    EXPECT_TRUE(logged("Ponowna próba pobierania: 2/3"));
    const std::vector<SystemMessageBoxContent> shown = boxes->boxes();
    ASSERT_EQ(shown.size(), 2u); // logged in: the error box, then the offline question
    EXPECT_EQ(shown[1].text, SystemMessageBox::questionContent(SystemMessageBox::NoInternetConnection).text);
    EXPECT_EQ(requestsTo("get_shares_list.php"), 1); // the lists before the fixes, once per run
}

TEST_F(DownloadThreadsTest, StoppedInTheMiddleOfALargeReplyEndsPromptlyKeepingOnlyCommittedRows)
{
    _Service->setFailure(QStringLiteral("/dazorez/service/api/get_shares_list.php"), TestService::Stall, -1, 20000);
    InitialServerConnectionThread thread(_Downloader.get());
    thread.start();
    QThread::msleep(500);
    QElapsedTimer clock;
    clock.start();
    thread.requestInterruption();
    // Well before the stalled reply's twenty seconds; the bound leaves a busy machine room.
    ASSERT_TRUE(thread.wait(10000));
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(count("shares"), 0);
    EXPECT_EQ(requestsTo("get_indices_list.php"), 0); // no step after the stop

    _Service->clearFailures();
    RefreshQuotationThread refresh(_Downloader.get());
    refresh.setQuotationKinds(0);
    refresh.start();
    ASSERT_TRUE(refresh.wait(60000));
    EXPECT_TRUE(_Downloader->listsDownloaded());
    EXPECT_GT(count("shares"), 0);
    EXPECT_EQ(requestsTo("get_indices_quotations_since.php"), 0);
}

// The transfer cut by the stop returns quietly; in the last step nothing follows to notice it.
TEST_F(DownloadThreadsTest, InitialDownloadStoppedInItsLastStepIsNoSuccess)
{
    _Service->setFailure(QStringLiteral("/dazorez/service/api/get_world_indices_quotations_since.php"),
                         TestService::Stall, -1, 20000);
    ApplicationStatus::instance()->setStatus(ApplicationStatus::NotYetKnown);
    InitialServerConnectionThread thread(_Downloader.get());
    thread.start();
    ASSERT_TRUE(eventually([this] { return requestsTo("get_world_indices_quotations_since.php") > 0; }));
    thread.requestInterruption();
    // Well before the stalled reply's twenty seconds.
    ASSERT_TRUE(thread.wait(10000));
    EXPECT_NE(ApplicationStatus::instance()->status(), ApplicationStatus::Succeeded);
}

TEST_F(DownloadThreadsTest, SelectedEodThreadDownloadsOneInstrumentAndHonoursItsStop)
{
    _Downloader->downloadIndicesList();
    const std::string index = (*_Database->getIndicesList()->row(0))["name"];
    DownloadSelectedEodThread thread(_Downloader.get());
    thread.setParameters(index, "", "inds", false, true, false);
    thread.start();
    ASSERT_TRUE(thread.wait(60000));
    EXPECT_GT(_Database->getEodIndexQuotationCount(index, false), 0);
    EXPECT_EQ(requestsTo("get_selected_index_eod_since.php"), 1);
    EXPECT_EQ(requestsTo("get_selected_index_eod_range.php"), 1);
}

TEST_F(NewsTest, SelectedEodThreadFetchesTheNewsThroughTheWorkerPoolAndAsksLaterOnlyForNewerItems)
{
    DownloadSelectedEodThread thread(_Downloader.get());
    prepare(thread, false);
    thread.start();
    ASSERT_TRUE(thread.wait(60000));
    ASSERT_TRUE(thread.newsTask() && thread.newsTask()->isFinished());
    EXPECT_EQ(newsRequestsFor(_Stock->getName()), 1);
    const int stored = count("informations");
    EXPECT_GT(stored, 0);
    EXPECT_EQ(_Stock->getInformationSet()->getCount(), stored);
    EXPECT_EQ(ApplicationStatus::instance()->status(), ApplicationStatus::Succeeded);

    // A set that lost its items fills itself from the database first, then asks from its newest.
    const std::string newest = _Stock->getInformationSet()->getLastDate();
    _Stock->setData();
    _Stock->getInformationSet()->setDatabase(_Database.get());
    _Service->clearRequests();
    thread.start();
    ASSERT_TRUE(thread.wait(60000));
    const std::vector<RecordedRequest> requests = serviceRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].body.contains(QByteArray::fromStdString("\"start\": \"" + newest + "\"")))
        << requests[0].body.toStdString();
    EXPECT_EQ(count("informations"), stored);
}

TEST_F(NewsTest, SelectedEodThreadStoppedAfterTheEndOfDayDownloadDoesNotWaitForTheNews)
{
    _Service->setFailure(QString::fromStdString(ServerManager::getApiPath()), TestService::Slow, -1, 4000);
    _Service->setFailure(QString::fromStdString(apiPath("get_selected_share_eod_range.php")), TestService::Stall, -1,
                         1000);
    ApplicationStatus::instance()->setStatus(ApplicationStatus::Failed);
    DownloadSelectedEodThread thread(_Downloader.get());
    prepare(thread, true);
    thread.start();
    ASSERT_TRUE(eventually([this] { return requestsTo("get_selected_share_eod_range.php") > 0; }));
    thread.requestStop();
    ASSERT_TRUE(thread.wait(30000));
    ASSERT_TRUE(thread.newsTask());
    EXPECT_FALSE(thread.newsTask()->isFinished()); // the news reply is still on its way
    EXPECT_EQ(ApplicationStatus::instance()->status(), ApplicationStatus::Failed);
    EXPECT_TRUE(thread.newsTask()->waitUntilFinished(std::chrono::milliseconds(15000)));
}

TEST_F(DownloadThreadsTest, ImportAndSelectedEodThreadsReportTheirFailures)
{
    struct Case
    {
        std::function<void()> fail;
        std::string importMessage;
        std::string eodMessage;
    };
    const std::vector<Case> cases = {
        {[] { throw std::runtime_error("Zły plik"); },
         "Błąd podczas importu danych. Spróbuj ponownie.\n\nZły plik Type: std::runtime_error",
         "Błąd podczas pobierania KGHM. Spróbuj ponownie.\n\nZły plik Type: std::runtime_error"},
        {[] { throw std::bad_alloc(); }, "Błąd podczas importu danych. Spróbuj ponownie.\n\nbad allocation",
         "Błąd podczas pobierania KGHM. Spróbuj ponownie.\n\nbad allocation"},
        {[] { throw std::runtime_error("bad allocation"); },
         "Błąd podczas importu danych. Spróbuj ponownie.\n\nbad allocation",
         "Błąd podczas pobierania KGHM. Spróbuj ponownie.\n\nbad allocation"},
        // A refused entry's text is the user's whole explanation: no "try again", no type.
        {[] { throw ImportedEntry::Refusal("Niepoprawna data \"2011-13-04\" (tabela \"x\", wiersz 2)."); },
         "Błąd podczas importu danych.\n\nNiepoprawna data \"2011-13-04\" (tabela \"x\", wiersz 2).",
         "Błąd podczas pobierania KGHM. Spróbuj ponownie.\n\nNiepoprawna data \"2011-13-04\" (tabela \"x\", wiersz "
         "2). Type: Dazorez::ImportedEntry::Refusal"},
        {[] { throw 42; }, "Nieznany błąd podczas importu danych. Spróbuj ponownie.",
         "Nieznany błąd podczas pobierania danych dla KGHM. Spróbuj ponownie."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.importMessage);
        ScopedMessageBoxRecorder boxes;
        _Log.reset();
        _Log = std::make_unique<LogFileCapture>();

        const QString text = QStringLiteral("<Dazorez/>");
        std::vector<bool> flagsSeen;
        ImportDataThread import([&](const QString& seen, bool a, bool b, bool c3, bool d, bool e, bool f, bool g,
                                    bool h, bool i, bool j, bool k) {
            EXPECT_EQ(seen, text);
            flagsSeen = {a, b, c3, d, e, f, g, h, i, j, k};
            c.fail();
            return true;
        });
        import.setParameters(&text, true, false, true, false, false, true, false, false, false, false, true);
        import.start();
        ASSERT_TRUE(import.wait(10000));
        EXPECT_FALSE(import.completed());
        EXPECT_EQ(flagsSeen, (std::vector<bool>{true, false, true, false, false, true, false, false, false, false, true}));

        DownloadSelectedEodThread eod(_Downloader.get());
        eod.setStockLookup([&c](const std::string&, const std::string&, const std::string&) -> StockPtr {
            c.fail();
            return nullptr;
        });
        eod.setParameters("KGHM", "KGH", "shrs", false, false, true);
        eod.start();
        ASSERT_TRUE(eod.wait(10000));
        // After the box, the run ends like a completed one.
        EXPECT_EQ(ApplicationStatus::instance()->status(), ApplicationStatus::Succeeded);

        const std::vector<SystemMessageBoxContent> shown = boxes->boxes();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].text, c.importMessage);
        EXPECT_EQ(shown[0].icon, SystemMessageBoxContent::Icon::Error);
        EXPECT_EQ(shown[1].text, c.eodMessage);
        const std::vector<std::string> lines = _Log->lines();
        for (const std::string& message : {c.importMessage, c.eodMessage})
            EXPECT_EQ(std::count(lines.begin(), lines.end(), message.substr(0, message.find('\n'))), 1) << message;
    }
}

// The opener tells a finished import from one that took nothing by the import's own answer.
TEST(ImportDataThreadTest, CompletedIsTheImportsAnswer)
{
    const QString text = QStringLiteral("<Dazorez/>");
    for (bool answer : {true, false}) {
        ImportDataThread import([answer](const QString&, bool, bool, bool, bool, bool, bool, bool, bool, bool, bool,
                                         bool) { return answer; });
        import.setParameters(&text, false, false, false, false, false, false, false, false, false, false, false);
        EXPECT_FALSE(import.completed());
        import.start();
        ASSERT_TRUE(import.wait(10000));
        EXPECT_EQ(import.completed(), answer);
    }
}
