// The cost of opening an instrument on the chart page: the price, volume and ten indicator charts
// made, the series read from the database and prepared, every indicator worked out and the whole
// page painted once. The baseline reads the same bars with a bare query and paints twelve bare
// plots with one curve of the shown bars each. The two take turns, one open and one baseline a
// turn, the one that goes first changing every turn, in processor time; the verdict is the median
// of the turns' own ratios, held to 1.15: the page measures 0.95-1.03, quiet and busy, and would
// measure 1.24 a fifth slower.

#include "bench/support/BenchSupport.h"
#include "bench/support/ChartShare.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "view/charts/ChartCursorWiring.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"

#include <qwt_plot.h>

#include <QApplication>
#include <QDate>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;

namespace {

const int kBars = 2500;
const int kShown = 250;
const char* const kIndicators[10] = {"MACD", "RSI", "ROC", "CCI", "ATR", "OBV", "ADX", "%R", "TRIX", "MF"};

// One open of the share: the charts made, loaded, ranged and painted, then closed again (which
// lets the data server's cache drop the series, so that the next open reads it anew).
void openShare()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* prices = new StockChart;
    auto* volumes = new VolumeChart;
    layout->addWidget(prices, 3);
    layout->addWidget(volumes, 1);
    std::vector<IndicatorChart*> indicators;
    for (const char* key : kIndicators) {
        indicators.push_back(new IndicatorChart);
        indicators.back()->setIndicator(key);
        layout->addWidget(indicators.back(), 1);
    }
    wireChartCursors(*prices, *volumes, indicators);
    window.resize(1280, 1600);
    window.show();

    prices->setShareData("BENCH OPEN", "OPN");
    volumes->setShareData("BENCH OPEN", "OPN");
    for (IndicatorChart* chart : indicators)
        chart->setShareData("BENCH OPEN", "OPN");
    prices->setXAxisRange(kShown, true);
    double min = 0, max = 0;
    prices->getVisibleInterval(min, max);
    volumes->setXAxisRange(kShown, min, max);
    for (IndicatorChart* chart : indicators)
        chart->setXAxisRange(kShown, min, max);
    prices->replot();
    QApplication::processEvents();
}

// The bars read with a bare query and twelve bare plots of the shown closes painted once.
void bareReadAndTwelvePlots(const std::string& path)
{
    std::vector<double> open, high, low, close, volume;
    std::vector<std::string> dates;
    {
        DzBench::BareDatabase bare(path);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(bare.handle(),
                           "SELECT date, open, high, low, close, volume FROM shares_eod_quotations q JOIN shares s "
                           "ON s.id = q.idShare WHERE s.name = 'BENCH OPEN' ORDER BY date;",
                           -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            dates.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            open.push_back(sqlite3_column_double(statement, 1));
            high.push_back(sqlite3_column_double(statement, 2));
            low.push_back(sqlite3_column_double(statement, 3));
            close.push_back(sqlite3_column_double(statement, 4));
            volume.push_back(sqlite3_column_double(statement, 5));
        }
        sqlite3_finalize(statement);
    }
    QVector<QPointF> shown;
    for (int i = static_cast<int>(close.size()) - kShown; i < static_cast<int>(close.size()); ++i)
        shown.append(QPointF(i, close[static_cast<size_t>(i)]));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    DzBench::addBarePlots(*layout, 12, shown);
    window.resize(1280, 1600);
    window.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(dates.data());
}

// The open and its baseline, in turns.
DzBench::PairedRounds& openRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

void BM_OpenInTurns(benchmark::State& state)
{
    const std::string path = QuotationDataServer::instance()->databasePath();
    DzBench::timeInTurns(state, openRounds(), [] { openShare(); }, [&] { bareReadAndTwelvePlots(path); });
}

BENCHMARK(BM_OpenInTurns)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const DzBench::ScopedProgramFolder folder;
    QuotationDataServer& db = *QuotationDataServer::instance();
    db.createSchema();
    DzBench::addChartShare(db, "BENCH OPEN", "OPN", kBars, QDate(1990, 1, 1));
    // The first open loads the fonts, pictures and indicator tables that every later one finds.
    openShare();

    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\nprocessor time of opening a share on the chart page, medians of %zu turns: with ten indicators "
                "%.3f ms, bare read and twelve plots %.3f ms\n",
                openRounds().size(), openRounds().itemMedianMs(), openRounds().baseMedianMs());
    DzBench::roundsVerdictLine("open with ten indicators / bare, median of turns", openRounds(), 1.15);
    return DzBench::Verdicts::all().exitStatus();
}
