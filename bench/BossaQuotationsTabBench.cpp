// The broker quotations page under a full feed: 10,000 snapshots of 100 securities, applied in
// batches of one second (100 snapshots each) as the page's display timer applies them, with the
// highlights ending as the seconds pass. The baseline writes the same texts into a bare
// QTableWidget of the same rows, with updates off. The page should stay within 3 times the baseline.
//
// The idle page: the page over the same 100 securities, shown, with nothing arriving, while the
// event loop runs for a few seconds. The baseline is a bare one-second timer whose slot does
// nothing, run by the same event loop for as long. The page's only running timer is its one-second
// display timer, and an idle tick writes, measures and repaints nothing, so the page should cost
// within twice the bare timer's processor time; a page that looked at its hundred rows every
// second would cost several times as much.

#include "bench/support/BenchSupport.h"

#include "broker/NolRecords.h"
#include "broker/NolSecurityInfo.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/Stock.h"
#include "utilities/Clock.h"
#include "view/menutabs/BossaQuotationsTab.h"
#include "vuz/Engine.h"

#include <QApplication>
#include <QEventLoop>
#include <QLocale>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

constexpr int Securities = 100;
constexpr int Snapshots = 10000;

std::vector<std::shared_ptr<NolSecurityInfo>> snapshots;

std::string nameOf(int i)
{
    return "WALOR" + std::to_string(i);
}

void makeSnapshots()
{
    for (int i = 0; i < Snapshots; ++i) {
        Nol::RecentInfo r{};
        const int security = i % Securities;
        const int second = i / Securities;
        Nol::writeText(&r, offsetof(Nol::RecentInfo, name), sizeof r.name, nameOf(security));
        r.mask = 0x1 | 0x2 | 0x4 | 0x80 | 0x100 | 0x200 | 0x400 | 0x10000 | 0x20000;
        r.lastPrice = 10.0 + security + (second % 7) * 0.05;
        r.lastVolume = 100 + second % 5;
        std::snprintf(r.time, sizeof r.time, "10:%02d:%02d", second / 60 % 60, second % 60);
        r.bidLimit = r.lastPrice - 0.05;
        r.askLimit = r.lastPrice + 0.05;
        r.bidVolume = 12000 + (second % 3) * 100;
        r.askVolume = 9000 + (second % 4) * 100;
        r.bidOrders = 3 + second % 2;
        r.askOrders = 4;
        snapshots.push_back(std::make_shared<NolSecurityInfo>(r, 10.0f + security));
    }
}

// The page over a database of its own whose list holds the benchmark's securities.
struct ListedPage
{
    ListedPage()
    {
        database->setPragmas();
        database->createSchema();
        std::vector<std::shared_ptr<Stock>> stocks;
        for (int i = 0; i < Securities; ++i)
            stocks.push_back(std::make_shared<Stock>("", nameOf(i), "W" + std::to_string(i), "shrs"));
        database->setBossaUpdateStocksList(stocks);
        Vuz::Engine::instance()->processMessages();
        tab.setDatabase(database);
        tab.resize(1280, 700);
        tab.reloadStocksList();
    }

    QTemporaryDir folder;
    std::shared_ptr<QuotationDataServer> database = std::make_shared<QuotationDataServer>(
        folder.path().toStdString() + "/database.dat", QuotationDataServer::Lifetime::Scoped);
    BossaQuotationsTab tab;
};

void BM_QuotationsTab(benchmark::State& state)
{
    DrivenMonotonicClockScope clock;
    ListedPage page;
    BossaQuotationsTab& tab = page.tab;
    for (auto _ : state) {
        for (int batch = 0; batch < Snapshots / Securities; ++batch) {
            for (int i = 0; i < Securities; ++i)
                tab.queueSecurityInfo(snapshots[batch * Securities + i]);
            tab.displayNolSecurityInfo();
            MonotonicClock::advance(1000);
            tab.clearExpiredHighlights();
        }
    }
}

QString limitText(float limit)
{
    return QStringLiteral("%L1").arg(double(limit), 0, 'f', 2);
}

void BM_BareTable(benchmark::State& state)
{
    QTableWidget table(Securities, 13);
    table.resize(1280, 700);
    for (int row = 0; row < Securities; ++row)
        for (int column = 0; column < 13; ++column)
            table.setItem(row, column, new QTableWidgetItem());
    for (auto _ : state) {
        for (int batch = 0; batch < Snapshots / Securities; ++batch) {
            table.setUpdatesEnabled(false);
            for (int i = 0; i < Securities; ++i) {
                const NolSecurityInfo& info = *snapshots[batch * Securities + i];
                table.item(i, 2)->setText(QString::fromStdString(info.getTime()));
                table.item(i, 3)->setText(QStringLiteral("%L1").arg(double(info.getLastPrice()), 0, 'f', 2));
                table.item(i, 4)->setText(QStringLiteral("%L1").arg(info.getLastVolume()));
                const float change = (info.getLastPrice() - info.getReferencePrice()) / info.getReferencePrice() * 100.0f;
                table.item(i, 5)->setText(QStringLiteral("%L1%").arg(double(change), 0, 'f', 2));
                table.item(i, 6)->setText(QStringLiteral("%L1").arg(info.getBidOrderCount()));
                table.item(i, 7)->setText(QStringLiteral("%L1").arg(info.getBidVolume()));
                table.item(i, 8)->setText(limitText(info.getBidLimit()));
                table.item(i, 10)->setText(QStringLiteral("%L1").arg(info.getAskOrderCount()));
                table.item(i, 11)->setText(QStringLiteral("%L1").arg(info.getAskVolume()));
                table.item(i, 12)->setText(limitText(info.getAskLimit()));
            }
            table.setUpdatesEnabled(true);
        }
    }
}

// How long each idle run lets the event loop run: three ticks of the display timer.
constexpr int IdleMs = 3000;

void runEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_IdlePage(benchmark::State& state)
{
    ListedPage page;
    page.tab.show();
    // Shown and laid out before the measuring starts.
    runEventLoopFor(200);
    for (auto _ : state)
        runEventLoopFor(IdleMs);
}

void BM_IdleBareTimer(benchmark::State& state)
{
    QTimer display;
    QObject::connect(&display, &QTimer::timeout, [] {});
    display.start(1000);
    runEventLoopFor(200);
    for (auto _ : state)
        runEventLoopFor(IdleMs);
}

BENCHMARK(BM_QuotationsTab)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BareTable)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_IdlePage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_IdleBareTimer)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    makeSnapshots();
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    const double tab = reporter.time("BM_QuotationsTab");
    const double bare = reporter.time("BM_BareTable");
    std::printf("\nprocessor time, %d snapshots of %d securities in batches of one second: quotations page %s, bare table %s\n",
                Snapshots, Securities, reporter.describe("BM_QuotationsTab").c_str(), reporter.describe("BM_BareTable").c_str());
    DzBench::verdictLine("quotations page / bare table", DzBench::measuredRatio(tab, bare), 3.0, "x");
    char heading[96];
    std::snprintf(heading, sizeof heading, "processor time of the GUI thread, %.1f s of idle event loop", IdleMs / 1000.0);
    DzBench::ratioSummary(reporter, heading, {{"idle page", "BM_IdlePage"}, {"bare one-second timer", "BM_IdleBareTimer"}},
                          "idle page / bare timer", 2.0);
    snapshots.clear();
    return DzBench::Verdicts::all().exitStatus();
}
