// What a mouse move over the technical-analysis charts costs the main window while every right-hand
// axis already fits: it only measures the eight axes. The baseline measures the same eight axes in
// a bare loop. The two take turns of 5,000 moves a side (ten turns a run, five runs or as many as
// --benchmark_repetitions says), the one that goes first changing every turn, on the clock of the
// thread, and the verdict is the median of the turns' own ratios. The window's handler measures
// 1.00-1.05 times the bare measurement, quiet and busy, and should cost at most 1.18 times it (a
// handler a fifth slower: 1.25).

#include "bench/support/BenchSupport.h"
#include "bench/support/ProgramFolder.h"
#include "bench/support/Repetitions.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "view/MainWindow.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"

#include <QApplication>
#include <QDir>

#include <qwt_plot.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Dazorez;

namespace {

const int kMovesATurn = 5000;
const int kTurnsARun = 10;

std::unique_ptr<MainWindow> window;

void mouseMoves()
{
    for (int i = 0; i < kMovesATurn; ++i)
        window->mouseMoved(i, i);
}

void bareAxisMeasures(const std::vector<QwtPlot*>& charts)
{
    for (int i = 0; i < kMovesATurn; ++i) {
        double smallest = 10000;
        double needed = 0;
        for (QwtPlot* chart : charts) {
            const QwtScaleWidget* axis = chart->axisWidget(QwtPlot::yRight);
            smallest = std::min(smallest, axis->scaleDraw()->minimumExtent());
            needed = std::max(needed, axis->scaleDraw()->extent(axis->font()));
        }
        benchmark::DoNotOptimize(needed > smallest);
    }
}

DzBench::PairedRounds& moveRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// kMovesATurn moves through the window and as many bare measures, one of each a turn, on the
// clock of the thread that runs both.
void BM_MovesInTurns(benchmark::State& state)
{
    const std::vector<QwtPlot*> charts = window->taCharts();
    DzBench::timeInTurns(
        state, moveRounds(), [] { mouseMoves(); }, [&charts] { bareAxisMeasures(charts); }, CLOCK_THREAD_CPUTIME_ID);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DzBench::ProgramFolder folder;
    std::shared_ptr<QuotationDataServer> database = QuotationDataServer::instance();
    database->createSchema();

    window = std::make_unique<MainWindow>();
    window->resize(1280, 1000);
    // The range applied once lines the axes up: from then on every axis fits.
    window->setTaXAxisRange(true, true);

    benchmark::RegisterBenchmark("BM_MovesInTurns", BM_MovesInTurns)
        ->Iterations(kTurnsARun)
        ->Repetitions(DzBench::repetitionsOr(argc, argv, 5))
        ->Unit(benchmark::kMillisecond);
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    const bool ran = DzBench::runBenchmarks(argc, argv, reporter);
    window.reset();
    database.reset();
    folder.leave();
    if (!ran)
        return 1;
    std::printf("\nprocessor time of %d moves, medians of %zu turns: mouseMoved %.3f ms, bare axis measure %.3f ms\n",
                kMovesATurn, moveRounds().size(), moveRounds().itemMedianMs(), moveRounds().baseMedianMs());
    DzBench::roundsVerdictLine("mouseMoved / bare axis measure, median of turns", moveRounds(), 1.18);
    return DzBench::Verdicts::all().exitStatus();
}
