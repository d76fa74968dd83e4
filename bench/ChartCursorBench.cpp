// The cost of one cursor move over the technical-analysis charts. A price chart, a volume chart
// and six indicator charts, wired as the main window wires them, show 250 bars each; one move
// of the price chart's cursor redraws all eight. The baseline replots eight bare plots with one
// curve of the same 250 points each. Both are built once and take 100 moves (replots) untimed,
// which lay out the labels, fill the caches of glyphs and allocate the canvases' backing stores;
// then they run in rounds (seven, or as many as --benchmark_repetitions says), 200 moves of the
// charts and then 200 replots of the bare plots a round, on the thread's processor clock. The
// verdict is the median of the rounds' own ratios, below 2.5x: paired it measured 1.90 and 2.00
// at loads of 16 to 17 (rounds between 1.77 and 2.07). Judged on the fastest run of each side, as
// it was, it gave 2.13 and 2.33 on a quiet machine and 1.54 to 1.94 at loads of 16 to 17. Single
// moves took 2.8 to 3.6 ms at a load of 17 with no pattern from move to move (no timer nor cache
// that fills on some moves), while whole runs of moves took 3.4 to 4.3 ms as the machine's other
// work came and went; the bare plots slow more than the charts on a busy machine (1.4 ms a replot
// on a quiet one, 1.8 to 2.6 ms at loads of 16 to 17), which no pairing takes away.
// setXAxisRange of 250 bars is also timed on series of 1,000 and 100,000 bars: the window is
// a view, so both should cost the same.

#include "bench/support/BenchSupport.h"
#include "bench/support/ChartShare.h"
#include "bench/support/PerBarReporter.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "view/charts/ChartCursorWiring.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"

#include <qwt_plot.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;

namespace {

const int kVisible = 250;
const int kMovesPerRun = 200;
const int kWarmUpMoves = 100;
const double kCursorLimit = 2.5;

struct WiredCharts
{
    WiredCharts()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&prices, 3);
        layout->addWidget(&volumes, 1);
        const char* keys[] = {"MACD", "RSI", "ROC", "CCI", "ATR", "OBV"};
        for (const char* key : keys) {
            indicators.push_back(std::make_unique<IndicatorChart>());
            indicators.back()->setIndicator(key);
            layout->addWidget(indicators.back().get(), 1);
        }
        std::vector<IndicatorChart*> below;
        for (auto& chart : indicators)
            below.push_back(chart.get());
        wireChartCursors(prices, volumes, below);
        window.resize(1000, 1000);
        window.show();

        prices.setShareData("BENCH 1000", "BNC");
        volumes.setShareData("BENCH 1000", "BNC");
        for (auto& chart : indicators)
            chart->setShareData("BENCH 1000", "BNC");
        prices.setXAxisRange(kVisible, true);
        double min = 0, max = 0;
        prices.getVisibleInterval(min, max);
        volumes.setXAxisRange(kVisible, min, max);
        for (auto& chart : indicators)
            chart->setXAxisRange(kVisible, min, max);
        prices.replot();
        QApplication::processEvents();
    }

    QWidget window;
    StockChart prices;
    VolumeChart volumes;
    std::vector<std::unique_ptr<IndicatorChart>> indicators;
};

WiredCharts* charts = nullptr;

// Moves of the price chart's cursor to the other of two bars, each painted before the next.
void moveCursor(int moves)
{
    static bool second = false;
    const QPoint a = charts->prices.picker()->transform(QPointF(900, 50));
    const QPoint b = charts->prices.picker()->transform(QPointF(920, 50));
    for (int move = 0; move < moves; ++move) {
        second = !second;
        charts->prices.updateCursor(second ? b : a);
        // The replots only ask for paint events: the painting itself runs here.
        QApplication::processEvents();
    }
}

// Eight plots of one curve of 250 points each, laid out as the charts are.
struct BarePlots
{
    BarePlots()
    {
        auto* layout = new QVBoxLayout(&window);
        QVector<QPointF> points;
        for (int i = 0; i < kVisible; ++i)
            points.append(QPointF(i, 50 + 20 * std::sin(i / 40.0)));
        plots = DzBench::addBarePlots(*layout, 8, points);
        window.resize(1000, 1000);
        window.show();
        QApplication::processEvents();
    }

    void replot(int times)
    {
        for (int time = 0; time < times; ++time) {
            for (QwtPlot* plot : plots)
                plot->replot();
            QApplication::processEvents();
        }
    }

    QWidget window;
    std::vector<QwtPlot*> plots;
};

BarePlots* barePlots = nullptr;

void BM_CursorOverEightCharts(benchmark::State& state)
{
    for (auto _ : state)
        moveCursor(1);
}

void BM_EightBarePlots(benchmark::State& state)
{
    for (auto _ : state)
        barePlots->replot(1);
}

void BM_SetXAxisRange(benchmark::State& state)
{
    StockChart chart;
    chart.resize(800, 400);
    chart.setShareData(state.range(0) == 1000 ? "BENCH 1000" : "BENCH 100000", "BNC");
    for (auto _ : state)
        chart.setXAxisRange(kVisible, false);
}

BENCHMARK(BM_SetXAxisRange)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const DzBench::ScopedProgramFolder folder;
    QuotationDataServer& db = *QuotationDataServer::instance();
    db.createSchema();
    DzBench::addChartShare(db, "BENCH 1000", "BNC", 1000, QDate(1980, 1, 1));
    DzBench::addChartShare(db, "BENCH 100000", "BNC", 100000, QDate(1980, 1, 1));

    WiredCharts wired;
    charts = &wired;
    BarePlots bare;
    barePlots = &bare;
    // The first moves and replots lay out the labels, fill the caches of glyphs and allocate the
    // canvases' backing stores: they happen before any is timed.
    moveCursor(kWarmUpMoves);
    bare.replot(kWarmUpMoves);
    DzBench::pairInRounds(DzBench::repetitionsOr(argc, argv, 7), "BM_CursorOverEightCharts", BM_CursorOverEightCharts,
                          "BM_EightBarePlots", BM_EightBarePlots, [](benchmark::internal::Benchmark* run) {
                              run->Unit(benchmark::kMillisecond)->Iterations(kMovesPerRun);
                          });
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\n");
    DzBench::verdictLine("cursor move over eight charts / eight bare plots, median of rounds",
                         reporter.pairedRatio("BM_CursorOverEightCharts", "BM_EightBarePlots"), kCursorLimit, "x");
    DzBench::verdictLine("range of 250 bars on 100,000 bars / on 1,000 bars",
                         reporter.ratio("BM_SetXAxisRange/100000", "BM_SetXAxisRange/1000"), 1.3, "x");
    return DzBench::Verdicts::all().exitStatus();
}
