#include "QuotationDataServerFixture.h"
#include "support/QuotationSeriesTestData.h"
#include "SearchRecorder.h"
#include "controller/search/IndicatorSearchRun.h"
#include "model/DataTable.h"
#include "model/QuotationData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Dazorez {
namespace Testing {
namespace {

using namespace Search;

// Counts progress from the job's thread for the GUI thread to watch. With a pause position the
// job waits there until the GUI thread has pressed cancel, as a slow instrument would let it.
class SharedProgress : public SearchRecorder
{
public:
    explicit SharedProgress(int pauseAt) : _PauseAt(pauseAt) {}
    void progress(int current, int total) override
    {
        std::unique_lock<std::mutex> lock(_Mutex);
        SearchRecorder::progress(current, total);
        reached = current;
        if (current == _PauseAt)
            _Resumed.wait(lock, [this] { return _Resume; });
    }
    void resume()
    {
        std::lock_guard<std::mutex> guard(_Mutex);
        _Resume = true;
        _Resumed.notify_all();
    }
    std::atomic<int> reached{0};

private:
    std::mutex _Mutex;
    std::condition_variable _Resumed;
    bool _Resume = false;
    const int _PauseAt;
};

// An indicator search job runs beside the GUI thread opening the same instruments' series; the
// second job is cancelled half-way. Under ThreadSanitizer (scripts/sanitize.sh thread
// test_controller) this shows the job and the GUI thread share the cached series safely.
TEST_F(QuotationDataServerTest, IndicatorSearchJobRunsBesideTheGuiThreadAndStopsWhenCancelled)
{
    QuotationSeriesTestData data(*_Server);
    const int count = 8;
    for (int i = 0; i < count; ++i)
        data.addBars("shrs", data.addInstrument("shrs", "S" + std::to_string(i), "T" + std::to_string(i)),
                     "2012-01-02", 150);

    IndicatorSearchRequest request;
    request.market = "Akcje";
    request.subfilterText = "Notowane";
    request.indicator = "MACD";
    request.params[0] = "12";
    request.params[1] = "26";
    request.params[2] = "9";
    request.from = boost::gregorian::date(2012, 3, 1);
    request.to = boost::gregorian::date(2012, 5, 31);
    request.group1 = {ConditionRow{0, 0, 4, "-1000"}};
    request.group1Repetitions = "1";

    for (int run = 0; run < 2; ++run) {
        SearchState state;
        const bool cancel = run == 1;
        SharedProgress progress(cancel ? count / 2 : -1);
        std::thread job([&] { runIndicatorSearch(request, *_Server, state, progress); });
        while (progress.reached < (cancel ? count / 2 : count)) {
            for (int i = 0; i < count; ++i) {
                auto lock = _Server->lockQuotationSeries();
                const auto series = _Server->getShareQuotationData("S" + std::to_string(i), "T" + std::to_string(i),
                                                                   true, QuotationData::Daily);
                if (!series->isPrepared())
                    series->prepare();
            }
        }
        if (cancel) {
            state.cancelRequested = true;
            progress.resume();
        }
        job.join();

        EXPECT_TRUE(progress.failures.empty());
        if (!cancel) {
            EXPECT_EQ(state.resultTable->size(), count);
        } else {
            // The instrument in hand when the flag was set is finished, then the job ends.
            EXPECT_EQ(progress.reached, count / 2);
            EXPECT_EQ(state.resultTable->size(), count / 2);
        }
    }
}

} // namespace
} // namespace Testing
} // namespace Dazorez
