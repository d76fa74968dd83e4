// The processor time that the main window's idle pass costs while nothing is queued. The pass
// runs on its single-shot timer, restarted 1 ms after each pass, for 10 s; the baseline is a bare
// event loop with the same timer restarted by an empty slot. The pass should cost at most twice
// the bare loop.

#include "bench/support/BareTimerLoop.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/ProgramFolder.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/ApplicationOptions.h"
#include "view/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Dazorez;

namespace {

const int kRunMs = 10000;

std::shared_ptr<QuotationDataServer> database;
std::shared_ptr<ApplicationOptions> options;

// Runs the event loop for the measured span; the timers started before it keep going inside.
void runEventLoop()
{
    QEventLoop loop;
    QTimer::singleShot(kRunMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_IdlePasses(benchmark::State& state)
{
    for (auto _ : state) {
        // A window of each run's own: a pass restarts the timer, so only the window's end stops it.
        state.PauseTiming();
        auto window = std::make_unique<MainWindow>();
        window->initialize(database, options);
        window->idleFunction(false);
        state.ResumeTiming();
        window->scheduleIdleFunction();
        runEventLoop();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}


void BM_BareTimerLoop(benchmark::State& state)
{
    for (auto _ : state) {
        DzBench::BareTimerLoop idle;
        idle.start();
        runEventLoop();
        idle.stop();
    }
}

BENCHMARK(BM_IdlePasses)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTimerLoop)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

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

    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    const bool ran = DzBench::runBenchmarks(argc, argv, reporter);
    options.reset();
    database.reset();
    folder.leave();
    if (!ran)
        return 1;
    DzBench::ratioSummary(reporter, "processor time over " + std::to_string(kRunMs / 1000) + " s",
                          {{"idle passes", "BM_IdlePasses"}, {"bare timer loop", "BM_BareTimerLoop"}},
                          "idle passes / bare timer loop", 2.0);
    return DzBench::Verdicts::all().exitStatus();
}
