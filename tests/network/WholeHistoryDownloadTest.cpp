// Fetching an instrument's whole history again, over our test service: the stored history is
// replaced only by a download that completed.

#include "DownloaderFixture.h"

#include "network/DownloadThreads.h"
#include "support/MessageBoxRecorder.h"
#include "support/XmlAttributes.h"
#include "utilities/ApplicationOptions.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// The first share of the service's list, downloaded as usual, then damaged the ways a history
// goes wrong: a day lost, a close changed, a row the service does not have.
class WholeHistoryTest : public DownloaderTest
{
protected:
    void SetUp() override
    {
        DownloaderTest::SetUp();
        processOptions().set("user_id", std::string("7"));
        _Downloader->downloadSharesList();
        const DataTablePtr shares = _Database->getShareList(false);
        ASSERT_GT(shares->size(), 0);
        _Name = (*shares->row(0))["name"];
        _Ticker = (*shares->row(0))["ticker"];

        DownloadSelectedEodThread usual(_Downloader.get());
        usual.setParameters(_Name, _Ticker, "shrs", false, true, false);
        usual.start();
        ASSERT_TRUE(usual.wait(60000));
        _ServiceHistory = history();

        const std::string id = (*_Database->query(__LINE__, "SELECT id FROM shares WHERE name = ?", {_Name})->row(0))["id"];
        _Database->execute(__LINE__, "DELETE FROM shares_eod_quotations WHERE idShare = ? AND date = '2013-05-16'", {id});
        _Database->execute(__LINE__, "UPDATE shares_eod_quotations SET close = 1234.5 WHERE idShare = ? AND date = '2013-05-17'",
                           {id});
        _Database->storeShareEodQuotation(xmlAttributes({{"name", _Name.c_str()}, {"ticker", _Ticker.c_str()},
                                                         {"date", "2012-01-02"}, {"open", "1"}, {"high", "2"},
                                                         {"low", "1"}, {"close", "1.5"}, {"volume", "10"}}));
        _Damaged = history();
        _Service->clearRequests();
    }

    // "date close" of every stored bar of the share, oldest first.
    std::vector<std::string> history()
    {
        const DataTablePtr rows = _Database->query(
            __LINE__,
            "SELECT q.date, q.close FROM shares_eod_quotations q JOIN shares s ON s.id = q.idShare "
            "WHERE s.name = ? ORDER BY q.date",
            {_Name});
        std::vector<std::string> bars;
        for (int i = 0; i < rows->size(); ++i)
            bars.push_back((*rows->row(i))["date"] + " " + (*rows->row(i))["close"]);
        return bars;
    }

    std::string _Name;
    std::string _Ticker;
    std::vector<std::string> _ServiceHistory;
    std::vector<std::string> _Damaged;
};

TEST_F(WholeHistoryTest, CompleteDownloadReplacesTheStoredHistoryWithTheServicesRows)
{
    // The service's 60 trading days end on Friday 2013-05-17: twelve whole weeks from Monday
    // 2013-02-25.
    ASSERT_EQ(60u, _ServiceHistory.size());
    EXPECT_EQ("2013-02-25", _ServiceHistory.front().substr(0, 10));
    EXPECT_EQ("2013-05-17", _ServiceHistory.back().substr(0, 10));
    ASSERT_NE(_ServiceHistory, _Damaged);

    DownloadSelectedEodThread thread(_Downloader.get());
    thread.setParameters(_Name, _Ticker, "shrs", false, true, false);
    thread.setWholeHistory(true);
    thread.start();
    ASSERT_TRUE(thread.wait(60000));

    EXPECT_EQ(_ServiceHistory, history());
    // Asked for from the date that stands for "nothing stored".
    bool askedForAll = false;
    for (const RecordedRequest& request : serviceRequests())
        askedForAll |= request.path == QByteArray::fromStdString(apiPath("get_selected_share_eod_since.php"))
            && request.target.contains("date=1989-01-01");
    EXPECT_TRUE(askedForAll);
    EXPECT_EQ(0, requestsTo("get_selected_share_eod_range.php")) << "nothing older is left to ask for";
}

TEST_F(WholeHistoryTest, FailedOrStoppedDownloadLeavesTheStoredHistoryAsItWas)
{
    struct Case
    {
        const char* name;
        const char* mode;
        bool stop;
    };
    const Case cases[] = {
        {"error page", TestService::ErrorPage, false},
        {"dropped connection", TestService::Drop, false},
        {"stopped while the reply arrives", TestService::Stall, true},
    };
    const QString since = QString::fromStdString(apiPath("get_selected_share_eod_since.php"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedMessageBoxRecorder boxes;
        _Service->setFailure(since, c.mode, -1, 20000);
        DownloadSelectedEodThread thread(_Downloader.get());
        thread.setParameters(_Name, _Ticker, "shrs", false, true, false);
        thread.setWholeHistory(true);
        thread.start();
        if (c.stop) {
            ASSERT_TRUE(eventually([this] { return requestsTo("get_selected_share_eod_since.php") > 0; }));
            QElapsedTimer clock;
            clock.start();
            thread.requestStop();
            ASSERT_TRUE(thread.wait(10000));
            // Cut short, not waited out: the stalled rest would have completed the download.
            EXPECT_LT(clock.elapsed(), 10000);
            EXPECT_TRUE(boxes->boxes().empty());
        } else {
            ASSERT_TRUE(thread.wait(60000));
            ASSERT_EQ(1u, boxes->boxes().size());
            EXPECT_EQ(0u, boxes->boxes()[0].text.find("Błąd podczas pobierania " + _Name + ". Spróbuj ponownie."));
        }
        EXPECT_EQ(_Damaged, history());
        _Service->clearFailure(since);
        _Service->clearRequests();
    }
}

} // namespace
