// The cost of one cursor move over the technical-analysis charts. A price chart, a volume chart
// and six indicator charts, wired as the main window wires them, show 250 bars each; one move
// of the price chart's cursor redraws all eight. The baseline replots eight bare plots with one
// curve of the same 250 points each. Both are built once and take 100 moves (replots) untimed,
// which lay out the labels, fill the caches of glyphs and allocate the canvases' backing stores;
// then they take turns of 10 moves a side (20 turns a run, seven runs or as many as
// --benchmark_repetitions says), the side that goes first changing every turn, on the thread's
// processor clock. The verdict is the median of the turns' own ratios, below 2.3x: the charts
// measure 1.95-2.03, quiet and busy; a fifth slower would measure 2.44 quiet.
// setXAxisRange of 250 bars is also timed on series of 1,000 and 100,000 bars, in turns of
// kRangesATurn ranges a side on the thread's clock, judged by the median of the turns' own
// ratios: the window is a view, so both should cost the same. They measure 1.00-1.01, quiet and
// busy, held to 1.12, under the 1.20 of a range a fifth slower.

#include "bench/support/BenchSupport.h"
#include "bench/support/ChartShare.h"
#include "bench/support/Repetitions.h"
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
const int kMovesATurn = 10;
const int kRangesATurn = 100;
const double kCursorLimit = 2.3;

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

// The charts' moves (item) and the bare replots (base), in turns of kMovesATurn each.
DzBench::PairedRounds& moveRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

void BM_MovesInTurns(benchmark::State& state)
{
    DzBench::timeInTurns(
        state, moveRounds(), [] { moveCursor(kMovesATurn); }, [] { barePlots->replot(kMovesATurn); },
        CLOCK_THREAD_CPUTIME_ID);
}

DzBench::PairedRounds& rangeRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// The range set on the long series and on the short one, kRangesATurn times a side, in turns.
void BM_RangesInTurns(benchmark::State& state)
{
    StockChart longSeries;
    longSeries.resize(800, 400);
    longSeries.setShareData("BENCH 100000", "BNC");
    StockChart shortSeries;
    shortSeries.resize(800, 400);
    shortSeries.setShareData("BENCH 1000", "BNC");
    const auto ranges = [](StockChart& chart) {
        for (int i = 0; i < kRangesATurn; ++i)
            chart.setXAxisRange(kVisible, false);
    };
    DzBench::timeInTurns(
        state, rangeRounds(), [&] { ranges(longSeries); }, [&] { ranges(shortSeries); }, CLOCK_THREAD_CPUTIME_ID);
}

BENCHMARK(BM_RangesInTurns)->Unit(benchmark::kMillisecond)->MinTime(0.5);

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
    benchmark::RegisterBenchmark("BM_MovesInTurns", BM_MovesInTurns)
        ->Iterations(kMovesPerRun / kMovesATurn)
        ->Repetitions(DzBench::repetitionsOr(argc, argv, 7))
        ->Unit(benchmark::kMillisecond);
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\nprocessor time of %d moves, medians of %zu turns: charts %.3f ms, bare plots %.3f ms\n", kMovesATurn,
                moveRounds().size(), moveRounds().itemMedianMs(), moveRounds().baseMedianMs());
    DzBench::roundsVerdictLine("cursor move over eight charts / eight bare plots, median of turns", moveRounds(),
                               kCursorLimit);
    std::printf("processor time of %d ranges of %d bars, medians of %zu turns: on 100,000 bars %.3f ms, on 1,000 "
                "bars %.3f ms\n",
                kRangesATurn, kVisible, rangeRounds().size(), rangeRounds().itemMedianMs(),
                rangeRounds().baseMedianMs());
    DzBench::roundsVerdictLine("range of 250 bars on 100,000 bars / on 1,000 bars, median of turns", rangeRounds(),
                               1.12);
    return DzBench::Verdicts::all().exitStatus();
}
