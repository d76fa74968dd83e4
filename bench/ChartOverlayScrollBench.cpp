// One scroll step of the price chart (the range applied to the new position, then the replot
// painted) over 5,000 bars, with every overlay and mark shown: Bollinger and Donchian bands,
// Ichimoku and its cloud, the nine averages, candles with their pattern marks, news icons, the
// portfolio's arrows, cost lines and order lines, and 50 drawings of every kind in the window. The
// baseline is the same chart on the same series with all of them hidden. The two charts take turns
// of two steps a side (on and back), the one that goes first changing every turn, on the processor
// clock, and the verdict is the median of the turns' own ratios: the marks measure 1.70-1.73 times
// the hidden ones, quiet and busy, and are held to 1.92 times it, under the 2.04 of a scroll a
// fifth slower. The statements run on the database during the scrolls are counted: there should be
// none.

#include "bench/support/BenchSupport.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/Information.h"
#include "model/InformationSet.h"
#include "model/PortfolioOperation.h"
#include "model/Stock.h"
#include "model/StopLoss.h"
#include "model/TakeProfit.h"
#include "model/UserMarkerRecord.h"
#include "model/gui/QwtQuotationDataRangeWrapper.h"
#include "view/charts/InformationItem.h"
#include "view/charts/StockChart.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;

namespace {

const int kBars = 5000;
const int kVisible = 250;
const char* const kName = "BENCH MARKS";
const char* const kTicker = "BMK";

std::atomic<long long> statementsRun{0};

int countStatement(unsigned, void*, void*, void*)
{
    ++statementsRun;
    return 0;
}

// Every connection the program opens counts its statements.
int traceConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, countStatement, nullptr);
    return SQLITE_OK;
}

class BenchChart : public StockChart
{
public:
    void showNewsOf(const std::shared_ptr<Stock>& stock)
    {
        _InformationItem->setData(QwtQuotationDataRangeWrapper(_QuotationData), stock);
    }
};

std::vector<std::string> addShare(QuotationDataServer& db)
{
    std::vector<std::string> dates;
    db.beginTransaction();
    const std::string id = (*db.execute(__LINE__, std::string("INSERT INTO shares (name, ticker, is_archived) VALUES ('")
                                                      + kName + "', '" + kTicker + "', 'FALSE');")
                                 ->row(0))["id"];
    QDate day(1995, 1, 2);
    for (int i = 0; i < kBars; ++i) {
        while (day.dayOfWeek() > 5)
            day = day.addDays(1);
        dates.push_back(day.toString("yyyy-MM-dd").toStdString());
        const double base = 50 + 20 * std::sin(i / 40.0) + 4 * std::sin(i / 3.1);
        const double open = base + ((i * 37) % 11 - 5) * 0.3;
        const double close = base + ((i * 53) % 13 - 6) * 0.3;
        char row[256];
        std::snprintf(row, sizeof row, "(%s, '%s', %.2f, %.2f, %.2f, %.2f, %d)", id.c_str(), dates.back().c_str(), open,
                      std::max(open, close) + 0.5 + (i % 4) * 0.4, std::min(open, close) - 0.5 - (i % 5) * 0.4, close,
                      10000 + (i * 7919) % 50000);
        db.execute(__LINE__, std::string("INSERT INTO shares_eod_quotations (idShare, date, open, high, low, close, "
                                         "volume) VALUES ")
                                 + row + ";");
        day = day.addDays(1);
    }
    db.endTransaction();
    return dates;
}

// A buy every 40 bars, a sell of half of it 20 bars later; orders above and below the prices.
std::string addPortfolio(QuotationDataServer& db, const std::vector<std::string>& dates)
{
    const std::string portfolio = db.addPortfolio("Benchmark", "");
    db.beginTransaction();
    for (int i = 10; i + 20 < kBars; i += 40) {
        for (int k : {0, 20}) {
            const auto date = boost::gregorian::from_simple_string(dates[static_cast<size_t>(i + k)]);
            db.addPortfolioOperation(std::make_shared<PortfolioOperation>(k == 0 ? 0 : 1, portfolio, kName, kTicker,
                                                                          40.0f + (i % 17), k == 0 ? 100 : 50, 0.0f,
                                                                          "", date, "shrs"),
                                     false);
        }
    }
    db.endTransaction();
    const boost::gregorian::date day(2000, 1, 3);
    db.addTakeProfit(std::make_shared<TakeProfit>(portfolio, kName, kTicker, 80.0f, 10, 0.0f, day, "shrs", false,
                                                  false, false, "", false),
                     false, false);
    db.addStopLoss(std::make_shared<StopLoss>(portfolio, kName, kTicker, 25.0f, 10, 0.0f, day, "shrs", false, false,
                                              false, "", false),
                   false, false);
    return portfolio;
}

const int kScrollFrom = kBars - 1 - kVisible - 1000;

// Five of each of the ten drawings the tools make, spread over the scrolled window.
void addDrawings(QuotationDataServer& db, const std::vector<std::string>& dates)
{
    const int types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 9};
    for (int i = 0; i < 50; ++i) {
        const int type = types[i % 10];
        UserMarkerRecord record(type, kName, kTicker, "shrs");
        const int first = kScrollFrom + 5 * i;
        const int last = first + 12;
        const double low = 40 + (i % 7) * 3, high = low + 10;
        record.setCtrlPoint(0, QPointF(first, low), dates[static_cast<size_t>(first)]);
        if (record.getCtrlPointNumber() == 3)
            record.setCtrlPoint(2, QPointF(last, high), dates[static_cast<size_t>(last)]);
        if (type == 7)
            record.setParam("text", "Notatka " + std::to_string(i));
        if (type == 9) {
            record.setParam("direction", std::to_string(i % 2));
            record.setParam("color", std::to_string(i % 2));
        }
        db.saveUserMarker(record);
    }
}

struct ScrollCharts
{
    ScrollCharts(const std::string& portfolio, const std::shared_ptr<Stock>& stock)
    {
        for (BenchChart* chart : {&full, &bare}) {
            chart->resize(1000, 600);
            chart->setIchimokuParam1(9, false);
            chart->setIchimokuParam2(26, false);
            chart->setIchimokuParam3(52, false);
            chart->setBollingerPeriod(20, false);
            chart->setDonchianPeriod(20, false);
            int period = 5;
            for (auto setter : {&StockChart::setEma1Period, &StockChart::setEma2Period, &StockChart::setEma3Period,
                                &StockChart::setSma1Period, &StockChart::setSma2Period, &StockChart::setSma3Period,
                                &StockChart::setAma1Period, &StockChart::setAma2Period, &StockChart::setAma3Period})
                (chart->*setter)(period++, false);
            chart->setPlotType(1);
            chart->setLinearScale();
            chart->setMarkedPortfolio(portfolio);
            chart->setUserMarkersVisible(chart == &full);
            chart->setShareData(kName, kTicker);
            chart->showNewsOf(stock);
            chart->setXAxisRange(kVisible, true);
            chart->show();
        }
        for (auto show : {&StockChart::setBollingerVisible, &StockChart::setDonchianVisible,
                          &StockChart::setIchimokuVisible, &StockChart::setInformationVisible,
                          &StockChart::setPortfolioTransactionsVisible, &StockChart::setHistoryTransactionsVisible,
                          &StockChart::setEma1Visible, &StockChart::setEma2Visible, &StockChart::setEma3Visible,
                          &StockChart::setSma1Visible, &StockChart::setSma2Visible, &StockChart::setSma3Visible,
                          &StockChart::setAma1Visible, &StockChart::setAma2Visible, &StockChart::setAma3Visible})
            (full.*show)(true);
        bare.setCandlestickPatternsVisible(false);
        bare.setTakeProfitVisible(false);
        bare.setStopLossVisible(false);
        QApplication::processEvents();
    }
    BenchChart full;
    BenchChart bare;
};

ScrollCharts* charts = nullptr;

// Two scroll steps, to a position 30 bars on and back, well inside the history: each painted.
void scrollThereAndBack(StockChart& chart)
{
    for (const int position : {kScrollFrom + 30, kScrollFrom}) {
        chart.xAxisScrollChanged(position);
        QApplication::processEvents();
    }
}

long long fullStatements = 0;

DzBench::PairedRounds& scrollRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// The chart with every overlay and mark and the chart with all hidden, two steps a side a turn.
void BM_ScrollsInTurns(benchmark::State& state)
{
    DzBench::timeInTurns(
        state, scrollRounds(),
        [] {
            const long long before = statementsRun;
            scrollThereAndBack(charts->full);
            fullStatements += statementsRun - before;
        },
        [] { scrollThereAndBack(charts->bare); });
}

BENCHMARK(BM_ScrollsInTurns)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
    QApplication app(argc, argv);
    const DzBench::ScopedProgramFolder folder;
    // The items read their images from data/images of the working folder, as the program does
    // beside itself: the built program folder's images stand in (target program_data).
    const QString images = QCoreApplication::applicationDirPath() + "/../../bin/data/images";
    if (!QFile::link(QDir(images).absolutePath(), folder.path() + "/data/images") || !QDir(images).exists())
        std::printf("no images in %s: build the target program_data first\n", images.toUtf8().constData());
    QuotationDataServer& db = *QuotationDataServer::instance();
    db.createSchema();
    const std::vector<std::string> dates = addShare(db);
    const std::string portfolio = addPortfolio(db, dates);
    addDrawings(db, dates);
    auto stock = std::make_shared<Stock>("1", kName, kTicker, "shrs");
    stock->setData();
    for (int i = 5; i < kBars; i += 9)
        stock->getInformationSet()->addInformation(std::make_shared<Information>(stock, i, "ESPI", "", "Raport",
                                                                       dates[static_cast<size_t>(i)] + " 10:00:00"),
                                         false);

    const long long beforeLoads = statementsRun;
    ScrollCharts wired(portfolio, stock);
    const long long loadStatements = statementsRun - beforeLoads;
    charts = &wired;
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\n");
    std::printf("processor time of two scroll steps, medians of %zu turns: every overlay and mark %.3f ms, all hidden "
                "%.3f ms\n",
                scrollRounds().size(), scrollRounds().itemMedianMs(), scrollRounds().baseMedianMs());
    DzBench::roundsVerdictLine("scroll with every overlay and mark / all hidden, median of turns", scrollRounds(),
                               1.92);
    std::printf("  statements run on the database during the scrolls: %lld (expect 0; the two loads ran %lld)\n",
                fullStatements, loadStatements);
    std::printf("  drawings on the full chart: %d, shown: %s\n", wired.full.getUserMarkerCount(),
                wired.full.areUserMarkersVisible() ? "yes" : "no");
    // The scrolls read what the loads left in memory: a statement run during them is a fault.
    if (fullStatements != 0)
        return 1;
    return DzBench::Verdicts::all().exitStatus();
}
