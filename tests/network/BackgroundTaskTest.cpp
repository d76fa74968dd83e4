#include "DownloaderFixture.h"

#include "support/MessageBoxRecorder.h"
#include "vuz/Engine.h"
#include "vuz/events/Messages.h"
#include "vuz/events/ServiceEvents.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <stdexcept>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

bool waitUntilFinished(DataDownloader& downloader, const std::string& name, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!downloader.isBackgroundTaskFinished(name)) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

void cancel(const std::string& name)
{
    Vuz::Engine::instance()->sendMessage(Vuz::makeMessage<MsgCancelDownload>(name), DataDownloader::ReceiverName);
}

TEST_F(DownloaderTest, TaskCancelledHalfWayKeepsTheRowsStoredSoFar)
{
    _Downloader->downloadSharesList();
    service().clearRequests();
    std::string name;
    std::atomic<int> cancelledAt{0};
    std::atomic<bool> taskResult{true};
    // The cancel arrives while the reply is being stored, at its first progress point past the start.
    _Downloader->setProgressObserver([&](const EvtProgressChanged& event) {
        if (cancelledAt == 0 && event.getStepName() == "GroupedParseXmlData" && event.getCurrent() > 0
            && event.getCurrent() < event.getTotal()) {
            cancelledAt = event.getCurrent();
            cancel(name);
        }
    });
    std::string list;
    const DataTablePtr shares = _Database->query(__LINE__, "SELECT name, ticker FROM shares;");
    for (int i = 0; i < shares->size(); ++i)
        list += (*shares->row(i))["name"] + "_" + (*shares->row(i))["ticker"] + ";";
    const std::string path = "/dazorez/service/api/get_grouped_share_eod_since.php?date=1989-01-01&shares_list="
                             + encodeQueryValue(list);

    name = _Downloader->runInBackground([&, path](const std::string& taskName) {
        taskResult = _Downloader->httpsGet(path, taskName);
    });
    ASSERT_TRUE(waitUntilFinished(*_Downloader, name));

    EXPECT_FALSE(taskResult);
    EXPECT_GT(cancelledAt, 0);
    EXPECT_EQ(cancelledAt, count("shares_eod_quotations"));
    EXPECT_LT(cancelledAt, 12 * 60);
    EXPECT_FALSE(_Database->isTransactionOpen());
    EXPECT_EQ(1u, serviceRequests().size()); // a cancel is not retried
}

TEST_F(DownloaderTest, TasksAreNamedInTurnAndCancelledSeparately)
{
    std::atomic<bool> release{false};
    std::atomic<int> sawCancel{0};
    auto job = [&](const std::string& taskName) {
        while (!release) {
            if (_Downloader->isTaskCancelled(taskName))
                sawCancel |= taskName == "1" ? 1 : 2;
            QThread::msleep(2);
        }
    };
    const std::string first = _Downloader->runInBackground(job);
    const std::string second = _Downloader->runInBackground(job);
    EXPECT_EQ("1", first);
    EXPECT_EQ("2", second);
    EXPECT_TRUE(_Downloader->isBackgroundTaskFinished("never used"));

    cancel(first);
    EXPECT_TRUE(_Downloader->isTaskCancelled(first));
    EXPECT_FALSE(_Downloader->isTaskCancelled(second));
    EXPECT_FALSE(_Downloader->isBackgroundTaskFinished(first)); // cancelled, still running
    // The cancelled job sees its flag before the jobs are let go, however busy the machine.
    for (int waited = 0; sawCancel.load() == 0 && waited < 10000; waited += 2)
        QThread::msleep(2);
    QThread::msleep(20);
    release = true;
    ASSERT_TRUE(waitUntilFinished(*_Downloader, first));
    ASSERT_TRUE(waitUntilFinished(*_Downloader, second));
    EXPECT_EQ(1, sawCancel.load());
    EXPECT_FALSE(_Downloader->isTaskCancelled(first)); // gone from the map

    // A cancel for a name no longer known changes nothing later.
    cancel(first);
    EXPECT_EQ("3", _Downloader->newTaskName());
}

TEST_F(DownloaderTest, FailingTaskShowsOneBoxLogsAndIsRemoved)
{
    ScopedMessageBoxRecorder boxes;
    const std::string name =
        _Downloader->runInBackground([](const std::string&) { throw std::runtime_error("brak danych sid=X1"); });
    ASSERT_TRUE(waitUntilFinished(*_Downloader, name));

    ASSERT_EQ(1u, boxes->boxes().size());
    EXPECT_EQ("Błąd podczas pobierania danych. Spróbuj ponownie.\n\nbrak danych sid=*** Type: std::runtime_error",
              boxes->boxes()[0].text);
    int errorLines = 0;
    for (const std::string& line : _Log->lines())
        errorLines += line.rfind("!!!ERROR: Błąd podczas pobierania danych. Spróbuj ponownie.", 0) == 0;
    EXPECT_EQ(1, errorLines);
}

} // namespace
