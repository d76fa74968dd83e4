// The cost of one cursor move over the technical-analysis charts. A price chart, a volume chart
// and six indicator charts, wired as the main window wires them, show 250 bars each; one move
// of the price chart's cursor redraws all eight. The baseline replots eight bare plots with one
// curve of the same 250 points each; the charts should cost at most 2.6 times that, judged on the
// fastest run of each side (2.13 on a quiet machine as on a busy one; the medians gave 2.17, 2.24
// and 2.87, one run's moves taking 3.0 to 4.2 ms while its bare plots kept to 1.4).
// setXAxisRange of 250 bars is also timed on series of 1,000 and 100,000 bars: the window is
// a view, so both should cost the same.

#include "bench/support/BenchSupport.h"
#include "bench/support/ChartShare.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "view/charts/ChartCursorWiring.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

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

void BM_CursorOverEightCharts(benchmark::State& state)
{
    const QPoint a = charts->prices.picker()->transform(QPointF(900, 50));
    const QPoint b = charts->prices.picker()->transform(QPointF(920, 50));
    bool flip = false;
    for (auto _ : state) {
        charts->prices.updateCursor(flip ? a : b);
        flip = !flip;
        // The replots only ask for paint events: the painting itself runs here.
        QApplication::processEvents();
    }
}

void BM_EightBarePlots(benchmark::State& state)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    std::vector<QwtPlot*> plots;
    QVector<QPointF> points;
    for (int i = 0; i < kVisible; ++i)
        points.append(QPointF(i, 50 + 20 * std::sin(i / 40.0)));
    for (int p = 0; p < 8; ++p) {
        auto* plot = new QwtPlot;
        plot->setAutoReplot(false);
        auto* curve = new QwtPlotCurve;
        curve->setSamples(points);
        curve->attach(plot);
        layout->addWidget(plot, p == 0 ? 3 : 1);
        plots.push_back(plot);
    }
    window.resize(1000, 1000);
    window.show();
    QApplication::processEvents();
    for (auto _ : state)
    {
        for (QwtPlot* plot : plots)
            plot->replot();
        QApplication::processEvents();
    }
}

void BM_SetXAxisRange(benchmark::State& state)
{
    StockChart chart;
    chart.resize(800, 400);
    chart.setShareData(state.range(0) == 1000 ? "BENCH 1000" : "BENCH 100000", "BNC");
    for (auto _ : state)
        chart.setXAxisRange(kVisible, false);
}

BENCHMARK(BM_CursorOverEightCharts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightBarePlots)->Unit(benchmark::kMillisecond);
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
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\n");
    DzBench::verdictLine("cursor move over eight charts / eight bare plots, fastest runs",
                         reporter.fastestRatio("BM_CursorOverEightCharts", "BM_EightBarePlots"), 2.6, "x");
    DzBench::verdictLine("range of 250 bars on 100,000 bars / on 1,000 bars",
                         reporter.ratio("BM_SetXAxisRange/100000", "BM_SetXAxisRange/1000"), 1.3, "x");
    return DzBench::Verdicts::all().exitStatus();
}
