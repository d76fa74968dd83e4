// What a mouse move over the technical-analysis charts costs the main window while every right-hand
// axis already fits: it only measures the eight axes. The baseline measures the same eight axes in
// a bare loop. The window's handler should cost at most 1.25 times the bare measurement (it
// measured 0.9-1.05 times it).

#include "bench/support/BenchSupport.h"
#include "bench/support/ProgramFolder.h"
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

using namespace Dazorez;

namespace {

const int kMoves = 10000;

std::unique_ptr<MainWindow> window;

void BM_MouseMoved(benchmark::State& state)
{
    for (auto _ : state)
        for (int i = 0; i < kMoves; ++i)
            window->mouseMoved(i, i);
}

void BM_BareAxisMeasure(benchmark::State& state)
{
    const std::vector<QwtPlot*> charts = window->taCharts();
    for (auto _ : state) {
        for (int i = 0; i < kMoves; ++i) {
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
}

BENCHMARK(BM_MouseMoved)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareAxisMeasure)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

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

    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    const bool ran = DzBench::runBenchmarks(argc, argv, reporter);
    window.reset();
    database.reset();
    folder.leave();
    if (!ran)
        return 1;
    DzBench::ratioSummary(reporter, "processor time of " + std::to_string(kMoves) + " moves",
                          {{"mouseMoved", "BM_MouseMoved"}, {"bare axis measure", "BM_BareAxisMeasure"}},
                          "mouseMoved / bare axis measure", 1.25);
    return DzBench::Verdicts::all().exitStatus();
}
