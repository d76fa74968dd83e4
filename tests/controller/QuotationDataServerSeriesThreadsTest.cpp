#include "QuotationDataServerFixture.h"
#include "support/QuotationSeriesTestData.h"

#include "model/QuotationData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Dazorez {
namespace Testing {
namespace {

// The GUI thread refreshes today's bar of cached series in place while a search worker reads the
// same series; run under ThreadSanitizer (scripts/sanitize.sh thread test_controller) this shows
// the series lock keeps them apart.
TEST_F(QuotationDataServerTest, CachedSeriesAreSharedSafelyBetweenThreads)
{
    QuotationSeriesTestData data(*_Server);
    const std::string id = data.addInstrument("shrs", "KGHM", "KGH");
    data.addBars("shrs", id, "2012-01-02", 120);
    data.setIntraday("shrs", id, "2013-01-10", 5, 6, 4, 5.5);

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::thread search([&] {
        while (!stop) {
            // Without today's bar: the counts differ from the GUI's, so this reloads the shared
            // daily series each time the two alternate.
            for (int interval : {QuotationData::Daily, QuotationData::Weekly}) {
                auto lock = _Server->lockQuotationSeries();
                const auto series = _Server->getShareQuotationData("KGHM", "KGH", false, interval);
                if (!series->isPrepared())
                    series->prepare();
                if (series->size() > 0 && series->close(series->size() - 1) > 0)
                    ++reads;
            }
        }
    });

    for (int i = 0; i < 60; ++i) {
        data.setIntraday("shrs", id, "2013-01-10", 5, 6 + i, 4, 5.5 + i);
        for (int interval : {QuotationData::Daily, QuotationData::Weekly, QuotationData::Monthly}) {
            auto lock = _Server->lockQuotationSeries();
            const auto series = _Server->getShareQuotationData("KGHM", "KGH", true, interval);
            if (!series->isPrepared())
                series->prepare();
            else
                series->updateLastQuotation();
        }
    }
    while (reads == 0)
        std::this_thread::yield();
    stop = true;
    search.join();

    const auto daily = _Server->getShareQuotationData("KGHM", "KGH", true, QuotationData::Daily);
    EXPECT_EQ(daily->size(), 121);
    EXPECT_EQ((*daily->getDataTable()->row(120))["close"], "64.5");
}

} // namespace
} // namespace Testing
} // namespace Dazorez
