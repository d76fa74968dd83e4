// One scroll step of the ticker bar with 30 instruments on it, over a strip far narrower than the
// items together, so that the step moves every item, now and then reads an instrument again and
// appends its copy, and drops an item that has left. The baseline is a bare loop that moves 30
// plain child widgets of a shown window by the same three pixels. The two run in rounds (five, or as
// many as --benchmark_repetitions says), each round one run of the bar and then one of the bare
// loop, in processor time; the verdict is the median of the rounds' own ratios, below 1.55x (paired
// it measured 1.17 at a load of 6 and 1.30 at 11; the medians of five runs of each side taken apart
// came to 1.55 at 11). Exits with 1 over the limit, when a round is missing or a run failed.

#include "bench/support/BenchSupport.h"
#include "bench/support/PerBarReporter.h"
#include "bench/support/ProgramFolder.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/Clock.h"
#include "view/widgets/DazorezBar.h"
#include "view/widgets/DazorezBarItemWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

const int kItems = 30;
// 40 ms at 75 pixels a second is three whole pixels: every step moves.
const int kStepMs = 40;
const int kStepPixels = 3;
const double kLimit = 1.55;

std::shared_ptr<QuotationDataServer> database;

void fillDatabase()
{
    database->execute(__LINE__, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                    + std::to_string(kItems)
                                    + ") INSERT INTO shares (id, name, ticker) SELECT i, 'SPÓŁKA ' || i, 'T' || i "
                                      "FROM n;");
    database->execute(__LINE__, "INSERT INTO shares_intraday_quotations (idShare, current_price, percentage_change) "
                                "SELECT id, 10 + id * 0.37, ((id % 3) - 1) * 1.25 FROM shares;");
    database->execute(__LINE__,
                      "INSERT INTO shares_in_portfolios (idPortfolio, idShare, amount, average_price, commission, "
                      "first_operation, source) SELECT (SELECT id FROM portfolios WHERE name = '#default'), id, 10, "
                      "1.0, 0.0, '2024-01-02', 'shrs' FROM shares;");
}

void BM_TickerBarStep(benchmark::State& state)
{
    const DrivenMonotonicClockScope clock;
    DazorezBar bar(31);
    bar.show();
    if (bar.items().size() != static_cast<std::size_t>(kItems)) {
        state.SkipWithError("the bar did not load its 30 instruments");
        return;
    }
    for (auto _ : state) {
        MonotonicClock::advance(kStepMs);
        bar.idleFunction();
    }
    // The items that left are deleted by the event loop.
    QCoreApplication::processEvents();
}

void BM_BareWidgetsMoved(benchmark::State& state)
{
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setGeometry(0, 0, 800, 31);
    std::vector<QWidget*> children;
    for (int i = 0; i < kItems; ++i) {
        auto* child = new QWidget(&window);
        child->setGeometry(i * 150, 0, 150, 30);
        children.push_back(child);
    }
    window.show();
    const int cycle = kItems * 150;
    for (auto _ : state) {
        for (QWidget* child : children) {
            const int x = child->x() - kStepPixels;
            // Round and round, as the ticker goes, without creating anything.
            child->move(x + 150 <= 0 ? x + cycle : x, 0);
        }
    }
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DzBench::ProgramFolder folder;
    // The items read their arrows from data/images of the working folder, as the program does
    // beside itself: the built program folder's images stand in (target program_data).
    const QString images = QCoreApplication::applicationDirPath() + "/../../bin/data/images";
    if (!QFile::link(QDir(images).absolutePath(), folder.path() + "/data/images") || !QDir(images).exists())
        std::printf("no images in %s: build the target program_data first\n", images.toUtf8().constData());
    database = QuotationDataServer::instance();
    database->createSchema();
    fillDatabase();

    DzBench::pairInRounds(DzBench::repetitionsOr(argc, argv, 5), "BM_TickerBarStep", BM_TickerBarStep,
                          "BM_BareWidgetsMoved", BM_BareWidgetsMoved,
                          [](benchmark::internal::Benchmark* run) { run->Unit(benchmark::kMicrosecond); });
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    const bool ran = DzBench::runBenchmarks(argc, argv, reporter);
    database.reset();
    folder.leave();
    if (!ran)
        return 1;
    std::printf("\nprocessor time, %d items, %d pixels a step: ticker step %s, bare widgets moved %s\n", kItems,
                kStepPixels, reporter.describe("BM_TickerBarStep").c_str(),
                reporter.describe("BM_BareWidgetsMoved").c_str());
    // Judged round by round: each round's two runs came one right after the other.
    DzBench::verdictLine("ticker bar step / bare widgets moved",
                         reporter.pairedRatio("BM_TickerBarStep", "BM_BareWidgetsMoved"), kLimit, "x");
    return DzBench::Verdicts::all().exitStatus();
}
