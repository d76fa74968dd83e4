#include "DownloaderFixture.h"

#include "network/NetworkThread.h"
#include "support/MessageBoxRecorder.h"
#include "support/FreshProcess.h"
#include "support/OptionsFolder.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/Clock.h"
#include "utilities/ThreadStop.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/ChangeEvents.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;
using boost::posix_time::ptime;
using boost::posix_time::time_from_string;

namespace {

// The service files of each group of the schedule.
const std::set<std::string> Intraday = {"get_indices_quotations_since.php", "get_shares_quotations_since.php",
                                        "get_newconnect_shares_quotations_since.php",
                                        "get_futures_quotations_since.php", "get_etf_quotations_since.php"};
const std::set<std::string> World = {"get_world_indices_quotations_since.php", "get_currency_quotations_since.php"};
const std::set<std::string> Evening = {"get_avg_nbp_quotations_since.php", "get_investment_funds_quotations_since.php",
                                       "get_pension_funds_quotations_since.php"};
const std::set<std::string> CorporateActions = {"get_dividend_information_since.php", "get_split_information_since.php",
                                                "get_issuance_information_since.php", "get_call_information_since.php"};

std::set<std::string> joined(std::initializer_list<std::set<std::string>> groups)
{
    std::set<std::string> all;
    for (const auto& group : groups)
        all.insert(group.begin(), group.end());
    return all;
}

// Warsaw is two hours ahead of UTC in May.
ptime utcOfWarsaw(const std::string& warsaw)
{
    return time_from_string(warsaw) - boost::posix_time::hours(2);
}

class OfflineModeListener : public Vuz::Receiver
{
public:
    OfflineModeListener()
    {
        setName("OfflineModeListener");
        Vuz::Engine::instance()->registerReceiver(this);
        setHandler(Vuz::messageTypeId<EvtEnableOfflineMode>(), this, &OfflineModeListener::onEvent);
        Vuz::Engine::instance()->registerEventListener(Vuz::messageTypeId<EvtEnableOfflineMode>(), this);
    }
    int received = 0;

private:
    void onEvent(Vuz::MessagePtr) { ++received; }
};

class NetworkThreadTest : public DownloaderTest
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
        // The end-of-day data of the instrument shown only: the background's have tests of their own.
        options.set("download_eod", "selected");
    }

    std::set<std::string> requestedFiles() const
    {
        std::set<std::string> files;
        for (const RecordedRequest& r : serviceRequests()) {
            const std::string path = r.path.toStdString();
            files.insert(path.substr(path.rfind('/') + 1));
        }
        return files;
    }
    std::unique_ptr<NetworkThread> fastThread()
    {
        auto thread = std::make_unique<NetworkThread>(_Downloader.get());
        thread->setPauses(std::chrono::milliseconds(20), std::chrono::milliseconds(10));
        return thread;
    }
};

} // namespace

TEST_F(NetworkThreadTest, WaitsForTheProgramToBeSetUpAndOnlineThenRunsTheBatchWithoutListsWhenRefreshIsManual)
{
    ApplicationOptions& options = processOptions();
    ScopedOptionsAbsent notSetUp{"is_initialized", "refresh_quotation", "offline_mode"};
    options.set("refresh_quotation", "manually");
    std::unique_ptr<NetworkThread> thread = fastThread();
    thread->start();
    QThread::msleep(300);
    EXPECT_TRUE(serviceRequests().empty());

    options.set("offline_mode", "1");
    options.set("is_initialized", "1");
    QThread::msleep(300);
    EXPECT_TRUE(serviceRequests().empty());

    options.set("offline_mode", "0");
    ASSERT_TRUE(eventually([this] { return requestsTo("get_avg_nbp_quotations_since.php") > 0; }));
    thread->terminate();
    const std::set<std::string> files = requestedFiles();
    for (const char* expected : {"get_database_fix_list.php", "get_quotations_changes.php", "get_avg_nbp_list.php",
                                 "get_pension_funds_list.php", "get_investment_funds_list.php",
                                 "get_investment_funds_quotations_since.php", "get_dividend_information_since.php"})
        EXPECT_EQ(files.count(expected), 1u) << expected;
    for (const char* skipped : {"get_shares_list.php", "get_subfilters_list.php", "get_shares_quotations_since.php",
                                "get_world_indices_quotations_since.php"})
        EXPECT_EQ(files.count(skipped), 0u) << skipped;
    // The batch ran once: the cycles that followed fetched nothing within the first minute.
    EXPECT_EQ(requestsTo("get_database_fix_list.php"), 1);
}

// With automatic refreshing the first start downloads its lists here: the fixes come after them,
// so that a fix naming a share of the lists finds it on a new database.
TEST_F(NetworkThreadTest, OnANewDatabaseTheBatchAppliesTheFixesAfterTheListsItStores)
{
    ApplicationOptions& options = processOptions();
    ScopedOptionsAbsent fresh{"db_fix_number", "db_fix1", "refresh_quotation"};
    options.set("refresh_quotation", "automatically");
    options.set("is_initialized", "1");
    ASSERT_EQ(count("shares"), 0);
    std::unique_ptr<NetworkThread> thread = fastThread();
    thread->start();
    ASSERT_TRUE(eventually([this] { return requestsTo("get_avg_nbp_list.php") > 0; }));
    thread->terminate();

    std::vector<std::string> order;
    for (const RecordedRequest& request : serviceRequests())
        order.push_back(QFileInfo(QString::fromLatin1(request.path)).fileName().toStdString());
    const auto at = [&order](const char* file) { return std::find(order.begin(), order.end(), file) - order.begin(); };
    ASSERT_LT(at("get_database_fix_list.php"), static_cast<long>(order.size()));
    EXPECT_LT(at("get_shares_list.php"), at("get_database_fix_list.php"));
    EXPECT_LT(at("get_archived_shares_list.php"), at("get_database_fix_list.php"));
    for (const std::string& line : _Log->lines())
        EXPECT_EQ(line.find("Database fix: no instrument"), std::string::npos) << line;
    EXPECT_EQ(options.get<std::string>("db_fix_number"), "8");
}

TEST_F(NetworkThreadTest, FetchesWhatIsDueByWarsawTimeAndWeekday)
{
    struct Case
    {
        const char* warsaw;
        std::set<std::string> expected;
        const char* refresh = "automatically";
        long gapSeconds = 7200; // since the cycle loop was entered
    };
    // 2013-05-15 is a Wednesday, 2013-05-18 a Saturday.
    const std::vector<Case> cases = {
        {"2013-05-15 07:59:00", World},
        {"2013-05-15 08:00:00", World},
        {"2013-05-15 08:00:01", joined({Intraday, World})},
        {"2013-05-15 17:50:00", joined({Intraday, World})},
        {"2013-05-15 17:51:00", joined({Intraday, World, Evening})},
        {"2013-05-15 17:59:00", joined({Intraday, World, Evening})},
        {"2013-05-15 18:00:00", joined({World, Evening})},
        {"2013-05-15 21:00:00", World},
        {"2013-05-18 07:59:00", World},
        {"2013-05-18 08:00:01", World},
        {"2013-05-18 17:51:00", joined({World, Evening})},
        {"2013-05-18 17:59:00", joined({World, Evening})},
        {"2013-05-18 18:00:00", joined({World, Evening})},
        {"2013-05-18 21:00:00", World},
        {"2013-05-15 12:00:00", joined({Intraday, World, CorporateActions}), "automatically", 43201},
        {"2013-05-15 17:51:00", Evening, "manually"},
        {"2013-05-15 17:51:00", Evening, "automatically ", 43200},
    };
    NetworkThread thread(_Downloader.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.warsaw) + " " + c.refresh);
        processOptions().set("refresh_quotation", c.refresh);
        const ptime at = utcOfWarsaw(c.warsaw);
        FixedClockScope clock(at - boost::posix_time::seconds(c.gapSeconds));
        thread.beginCycles();
        Clock::setUniversalTime(at);
        _Service->clearRequests();
        thread.runCycle(); // nothing is due when the loop is entered, however long the wait after
        EXPECT_TRUE(requestedFiles().empty());
        thread.runCycle();
        EXPECT_EQ(requestedFiles(), c.expected);
    }
}

TEST_F(NetworkThreadTest, ALoggedOutUserGetsNothingButEveryStepIsDueAtTheFirstCycleAfterLoggingIn)
{
    const ptime at = utcOfWarsaw("2013-05-15 17:51:00");
    FixedClockScope clock(at - boost::posix_time::hours(13));
    NetworkThread thread(_Downloader.get());
    thread.beginCycles();
    Clock::setUniversalTime(at);
    _Identity.sid.clear();
    thread.runCycle();
    thread.runCycle();
    EXPECT_TRUE(serviceRequests().empty());
    _Identity.sid = "S3CR3TSID";
    thread.runCycle();
    EXPECT_EQ(requestedFiles(), joined({Intraday, World, Evening, CorporateActions}));
}

TEST_F(NetworkThreadTest, OffersOfflineModeOnceAfterThreeFailuresAndPostsTheEventOnYes)
{
    ScopedMessageBoxRecorder boxes;
    boxes->setDefaultAnswer(true);
    OfflineModeListener listener;
    processOptions().set("is_initialized", "1");
    _Service->setFailure(QString::fromStdString(apiPath("get_database_fix_list.php")), TestService::ErrorPage);
    std::unique_ptr<NetworkThread> thread = fastThread();
    thread->start();
    // Five whole batches run before this holds, each of them bounded like the one batch of the other waits.
    ASSERT_TRUE(eventually([this] { return requestsTo("get_database_fix_list.php") >= 5; }, 5 * 30000));
    // The steps before the fixes succeed again at each new try; each failed try ends failed.
    EXPECT_TRUE(eventually([] { return ApplicationStatus::instance()->status() == ApplicationStatus::Failed; }));
    thread->terminate();
    Vuz::Engine::instance()->processMessages();

    const std::vector<SystemMessageBoxContent> shown = boxes->boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, SystemMessageBox::questionContent(SystemMessageBox::NoInternetConnection).text);
    EXPECT_EQ(listener.received, 1);
    // A failed batch starts over from its first step: nothing after the fixes went out.
    EXPECT_EQ(requestsTo("get_avg_nbp_list.php"), 0);
}

TEST_F(NetworkThreadTest, TerminateInTheMiddleOfASlowReplyReturnsPromptlyKeepsOnlyCommittedDataAndMayBeRepeated)
{
    processOptions().set("is_initialized", "1");
    _Service->setFailure(QString::fromStdString(apiPath("get_shares_list.php")), TestService::Stall, -1, 20000);
    std::unique_ptr<NetworkThread> thread = fastThread();
    thread->start();
    ASSERT_TRUE(eventually([this] { return requestsTo("get_shares_list.php") > 0; }));
    QThread::msleep(300);

    const unsigned waitsBefore = threadStopWaits();
    thread->terminate();
    EXPECT_FALSE(thread->isRunning());
    EXPECT_EQ(waitsBefore + 1, threadStopWaits());
    // Promptly: the reply's stall did not outlast the stop's wait, so the thread ended within it.
    const std::vector<std::string> lines = _Log->lines();
    EXPECT_EQ(0, std::count(lines.begin(), lines.end(), "Terminating networkThread error"));
    EXPECT_EQ(count("shares"), 0);
    EXPECT_EQ(requestsTo("get_newconnect_shares_list.php"), 0);

    thread->terminate();
    thread.reset(); // the destructor after terminate
    EXPECT_EQ(waitsBefore + 1, threadStopWaits()) << "neither a second stop nor the destructor waits again";
}

namespace {

// A question box that waits until the test lets it go, whatever stop the program asks for; it
// notes the thread that asked.
class HeldQuestion : public SystemMessageBoxPresenter
{
public:
    bool present(const SystemMessageBoxContent&) override
    {
        std::unique_lock<std::mutex> lock(_Mutex);
        asker = QThread::currentThread();
        _Asked = true;
        _Changed.notify_all();
        _Changed.wait(lock, [this] { return _Released; });
        return false;
    }
    bool waitUntilAsked()
    {
        std::unique_lock<std::mutex> lock(_Mutex);
        return _Changed.wait_for(lock, std::chrono::seconds(30), [this] { return _Asked; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _Released = true;
        _Changed.notify_all();
    }

    QPointer<QThread> asker;

private:
    std::mutex _Mutex;
    std::condition_variable _Changed;
    bool _Asked = false;
    bool _Released = false;
};

} // namespace

TEST_F(NetworkThreadTest, AThreadHeldByAQuestionHoldsTheStopNoLongerThanItsBoundAndIsFreedWhenItEnds)
{
    auto question = std::make_shared<HeldQuestion>();
    const std::shared_ptr<SystemMessageBoxPresenter> previous = SystemMessageBox::setPresenter(question);
    struct PutBack {
        std::shared_ptr<SystemMessageBoxPresenter> presenter;
        ~PutBack() { SystemMessageBox::setPresenter(presenter); }
    } putBack{previous};
    processOptions().set("is_initialized", "1");
    // Three failed batches in a row ask whether to work offline.
    _Service->setFailure(QString::fromStdString(apiPath("get_database_fix_list.php")), TestService::ErrorPage);
    std::unique_ptr<NetworkThread> thread = fastThread();
    thread->start();
    ASSERT_TRUE(question->waitUntilAsked());

    QElapsedTimer clock;
    clock.start();
    const unsigned waitsBefore = threadStopWaits();
    thread->terminate();
    const qint64 stopping = clock.elapsed();
    EXPECT_GE(stopping, 4400);
    // No longer than its bound: the stop gave up while the question still held the thread, and a
    // stop that waited for the thread would hang here.
    EXPECT_LT(stopping, 60000);
    EXPECT_FALSE(question->asker.isNull()) << "the thread was still held when the stop returned";
    EXPECT_FALSE(thread->isRunning());
    const std::vector<std::string> lines = _Log->lines();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "Terminating networkThread error"));
    thread.reset();
    EXPECT_EQ(waitsBefore + 1, threadStopWaits()) << "the destructor does not wait again";

    // Answered, the thread finds its stop request, ends, and its thread object goes.
    const int fixRequests = requestsTo("get_database_fix_list.php");
    question->release();
    EXPECT_TRUE(eventually([&question] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return question->asker.isNull();
    }));
    EXPECT_EQ(fixRequests, requestsTo("get_database_fix_list.php")) << "no request after the stop";
}

TEST_F(NetworkThreadTest, TheHourRepeatedWhenSummerTimeEndsDoesNotHoldTheRefreshBack)
{
    // Warsaw goes from 02:59 back to 02:00 at 01:00 UTC on 2013-10-27, a Sunday.
    FixedClockScope clock(time_from_string("2013-10-27 00:59:00"));
    NetworkThread thread(_Downloader.get());
    thread.beginCycles();
    Clock::setUniversalTime(time_from_string("2013-10-27 01:00:30"));
    thread.runCycle();
    Clock::advance(boost::posix_time::seconds(61));
    thread.runCycle();
    EXPECT_TRUE(serviceRequests().empty());
    thread.runCycle();
    EXPECT_EQ(requestedFiles(), World);
}

// The program's own thread prepares the program's database first; a database that cannot be
// opened must not take the process down from the thread. The program's database is opened once
// per process, so the test runs in a process of its own.
TEST_F(NetworkThreadTest, TheProgramsThreadOutlivesADatabaseThatCannotBeOpened)
{
    expectPassesInAFreshProcess([] {
        const QString path = QString::fromUtf8(QuotationDataServer::DefaultDatabasePath);
        ASSERT_FALSE(QFileInfo::exists(path));
        ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should be
        processOptions().set("offline_mode", "1"); // no download may reach the program's servers
        {
            NetworkThread thread;
            thread.start();
            QThread::msleep(200);
            EXPECT_TRUE(thread.isRunning());
            QElapsedTimer clock;
            clock.start();
            thread.terminate();
            EXPECT_LT(clock.elapsed(), 5000);
        }
        EXPECT_EQ(ApplicationStatus::instance()->status(), ApplicationStatus::Failed);
        QDir().rmdir(path);
    });
}
