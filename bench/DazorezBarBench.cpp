// One scroll step of the ticker bar with 30 instruments on it, over a strip far narrower than the
// items together, so that the step moves every item, now and then reads an instrument again and
// appends its copy, and drops an item that has left. The baseline is a bare loop that moves 30
// plain child widgets of a shown window by the same three pixels. The two are timed in rounds of
// 500 steps a side (100 rounds a run, five runs or as many as --benchmark_repetitions says), each
// half of a round in processor time of this thread, the side that goes first taking turns; both
// sides have taken 3,000 steps before the first round, so that the bar's two waiting items are
// built. The verdict is the median of the rounds' own ratios, below 1.32x: the bar measures 1.12
// to 1.28, quiet and busy; a fifth slower would measure 1.37 quiet. Exits with 1 over the limit,
// when no round was taken or a run failed.

#include "bench/support/BenchSupport.h"
#include "bench/support/ProgramFolder.h"
#include "bench/support/Repetitions.h"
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
const double kLimit = 1.32;
// Steps in each side's half of a round; steps before the first round.
const int kStepsARound = 500;
const int kRoundsARun = 100;
const int kWarmUpSteps = 3000;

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

// The bar (item) and the bare loop (base), in processor seconds of this thread, chunk by chunk.
DzBench::PairedRounds& stepRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// Thirty plain child widgets of a shown window, moved as the ticker moves its items.
class BareWidgets
{
public:
    BareWidgets()
        : _Window(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    {
        _Window.setGeometry(0, 0, 800, 31);
        for (int i = 0; i < kItems; ++i) {
            auto* child = new QWidget(&_Window);
            child->setGeometry(i * 150, 0, 150, 30);
            _Children.push_back(child);
        }
        _Window.show();
    }

    void step()
    {
        const int cycle = kItems * 150;
        for (QWidget* child : _Children) {
            const int x = child->x() - kStepPixels;
            // Round and round, as the ticker goes, without creating anything.
            child->move(x + 150 <= 0 ? x + cycle : x, 0);
        }
    }

private:
    QWidget _Window;
    std::vector<QWidget*> _Children;
};

void barSteps(DazorezBar& bar, int steps)
{
    for (int i = 0; i < steps; ++i) {
        MonotonicClock::advance(kStepMs);
        bar.idleFunction();
    }
}

void bareSteps(BareWidgets& bare, int steps)
{
    for (int i = 0; i < steps; ++i)
        bare.step();
}

// Each iteration is one round: a chunk of steps of the bar and the same number of the bare loop,
// each timed apart, the side that goes first taking turns. A chunk of a few milliseconds takes in
// several items read again and recycled, and the two halves of a round meet the same moments of
// a shared machine.
void BM_StepRounds(benchmark::State& state)
{
    const DrivenMonotonicClockScope clock;
    DazorezBar bar(31);
    bar.show();
    if (bar.items().size() != static_cast<std::size_t>(kItems)) {
        state.SkipWithError("the bar did not load its 30 instruments");
        return;
    }
    BareWidgets bare;
    // Every item has come round once, and the bar keeps an item of each shade waiting: the first
    // recycles build those two, once in the bar's life, and are not counted.
    barSteps(bar, kWarmUpSteps);
    bareSteps(bare, kWarmUpSteps);
    QCoreApplication::processEvents();
    DzBench::timeInTurns(
        state, stepRounds(), [&] { barSteps(bar, kStepsARound); }, [&] { bareSteps(bare, kStepsARound); },
        CLOCK_THREAD_CPUTIME_ID);
    // The items that left are deleted by the event loop.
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

    benchmark::RegisterBenchmark("BM_StepRounds", BM_StepRounds)
        ->Iterations(kRoundsARun)
        ->Repetitions(DzBench::repetitionsOr(argc, argv, 5))
        ->Unit(benchmark::kMillisecond);
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    const bool ran = DzBench::runBenchmarks(argc, argv, reporter);
    database.reset();
    folder.leave();
    if (!ran)
        return 1;
    const DzBench::PairedRounds& rounds = stepRounds();
    std::printf("\nprocessor time, %d items, %d pixels a step, %zu rounds of %d steps a side: ticker step %.2f us, "
                "bare widgets moved %.2f us (medians)\n",
                kItems, kStepPixels, rounds.size(), kStepsARound, rounds.itemMedianMs() * 1e3 / kStepsARound,
                rounds.baseMedianMs() * 1e3 / kStepsARound);
    // Judged round by round: each round's two halves came one right after the other.
    DzBench::roundsVerdictLine("ticker bar step / bare widgets moved", rounds, kLimit);
    return DzBench::Verdicts::all().exitStatus();
}
