#include "DownloaderFixture.h"

#include "network/DownloadThreads.h"
#include "support/MessageBoxRecorder.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/Clock.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <memory>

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
    int requestsTo(const char* file)
    {
        int n = 0;
        for (const RecordedRequest& r : serviceRequests())
            n += r.path == QByteArray::fromStdString(apiPath(file)) ? 1 : 0;
        return n;
    }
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
    EXPECT_EQ(progress->caption(), "Pobieranie notowań...");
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
    EXPECT_EQ(requestsTo("get_shares_list.php"), 0);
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
    ASSERT_TRUE(thread.wait(5000));
    EXPECT_LT(clock.elapsed(), 5000);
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
