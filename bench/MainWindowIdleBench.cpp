// The processor time that the main window's idle pass costs while nothing is queued. The pass
// runs on its single-shot timer, restarted 1 ms after each pass, for 2 s; the baseline is a bare
// event loop with the same timer restarted by an empty slot. Each window settles for half a second
// before its span, so that what a new window posts to itself is not taken for the idle pass. The
// two run in turns, one of each a round in alternating order, on the clock of the thread that runs
// both, and the verdict is on the median of the rounds' own ratios (25 rounds unless
// --benchmark_repetitions says otherwise). The pass measures 0.95-0.99 of the bare loop and should
// cost at most 1.15 times it; a pass a fifth dearer measured 1.14 and 1.22, at the limit, so the
// verdict catches a pass that works where it should idle rather than a fifth more cost.

#include "bench/support/BareTimerLoop.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/ProgramFolder.h"
#include "bench/support/Repetitions.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/ApplicationOptions.h"
#include "view/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <memory>

using namespace Dazorez;

namespace {

const int kRunMs = 2000;
const int kSettleMs = 500;
// Rounds to a repetition.
const int kRounds = 5;

std::shared_ptr<QuotationDataServer> database;
std::shared_ptr<ApplicationOptions> options;

// Runs the event loop for `ms`; the timers started before it keep going inside.
void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The program's passes (item) beside the bare loop (base), in processor seconds, round by round.
DzBench::PairedRounds& idleRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// The processor seconds of this thread over one span of the event loop, with the main window's
// idle pass on its timer or with the bare loop.
double idleSpan(bool window)
{
    if (window) {
        // A window of each span's own: a pass restarts the timer, so only the window's end stops it.
        auto main = std::make_unique<MainWindow>();
        main->initialize(database, options);
        main->idleFunction(false);
        // What a new window posts to itself (layouts, polish, its own timers) is done before the span.
        runEventLoop(kSettleMs);
        const double start = DzBench::processorSeconds(CLOCK_THREAD_CPUTIME_ID);
        main->scheduleIdleFunction();
        runEventLoop(kRunMs);
        return DzBench::processorSeconds(CLOCK_THREAD_CPUTIME_ID) - start;
    }
    DzBench::BareTimerLoop idle;
    const double start = DzBench::processorSeconds(CLOCK_THREAD_CPUTIME_ID);
    idle.start();
    runEventLoop(kRunMs);
    idle.stop();
    return DzBench::processorSeconds(CLOCK_THREAD_CPUTIME_ID) - start;
}

void BM_IdleRounds(benchmark::State& state)
{
    DzBench::Turns turns;
    for (auto _ : state) {
        const std::pair<double, double> seconds = turns.take([] { return idleSpan(true); }, [] { return idleSpan(false); });
        idleRounds().add(seconds.first, seconds.second);
        state.counters["window_ms"] = seconds.first * 1e3;
        state.counters["bare_ms"] = seconds.second * 1e3;
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pages read the program's options and database from the working folder.
    DzBench::ProgramFolder folder;
    database = QuotationDataServer::instance();
    database->createSchema();
    options = std::make_shared<ApplicationOptions>(folder.settingsFile("window-settings.dat").toStdString());

    benchmark::RegisterBenchmark("BM_IdleRounds", BM_IdleRounds)
        ->Iterations(kRounds)
        ->Repetitions(DzBench::repetitionsOr(argc, argv, 5))
        ->Unit(benchmark::kMillisecond);
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    const bool ran = DzBench::runBenchmarks(argc, argv, reporter);
    options.reset();
    database.reset();
    folder.leave();
    if (!ran)
        return 1;
    std::printf("\nprocessor time over %d s: idle passes %.3f ms, bare timer loop %.3f ms (medians of %zu rounds)\n",
                kRunMs / 1000, idleRounds().itemMedianMs(), idleRounds().baseMedianMs(), idleRounds().size());
    DzBench::roundsVerdictLine("idle passes / bare timer loop, median of rounds", idleRounds(), 1.15);
    return DzBench::Verdicts::all().exitStatus();
}
