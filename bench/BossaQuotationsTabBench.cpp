// The broker quotations page under a full feed: 10,000 snapshots of 100 securities, applied in
// batches of one second (100 snapshots each) as the page's display timer applies them, with the
// highlights ending as the seconds pass. The baseline writes the same texts into a bare
// QTableWidget of the same rows, with updates off. Each round runs the whole feed through the page
// and then through the bare table, each timed in processor seconds; the verdict is the median of
// the rounds' own ratios, so load that drifts between one side's runs and the other's does not move
// it. The page measures 1.20-1.39 of the bare table, quiet and busy; the limit of 1.45 holds that
// and breaks for a page a fifth slower than quiet (1.53).
//
// The idle page: the page over the same 100 securities, shown, with nothing arriving, while the
// event loop runs for a few seconds. The baseline is a bare one-second timer whose slot does
// nothing, run by the same event loop for as long; the two take turns, one run of each a turn, the
// one that goes first changing every turn, and the verdict is the median of the turns' own ratios.
// The page's only running timer is its one-second display timer, and an idle tick writes, measures
// and repaints nothing, so the page should cost as much processor time as the bare timer; a page
// that looked at its hundred rows every second would cost several times as much. Both sides spend
// a third to half a millisecond over the three seconds, the page 0.9-1.2 times the timer, and a
// turn's ratio moves by more than a fifth from one turn to the next, so no limit both holds and
// catches a page a fifth dearer; the page takes three turns for each repetition asked (fifteen for
// five) and is held to kIdleLimit, above the medians measured and well under the several times
// that a page looking at its rows every second would cost.

#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"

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

#include <cmath>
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

// Applies the 10,000 snapshots as the page's display timer would, a second's batch at a time, with
// the highlights ending as the seconds pass.
void applyFeed(BossaQuotationsTab& tab)
{
    for (int batch = 0; batch < Snapshots / Securities; ++batch) {
        for (int i = 0; i < Securities; ++i)
            tab.queueSecurityInfo(snapshots[batch * Securities + i]);
        tab.displayNolSecurityInfo();
        MonotonicClock::advance(1000);
        tab.clearExpiredHighlights();
    }
}

QString limitText(float limit)
{
    return QStringLiteral("%L1").arg(double(limit), 0, 'f', 2);
}

// A bare table of the page's rows and columns, every cell made once.
struct BareTable
{
    BareTable()
    {
        table.resize(1280, 700);
        for (int row = 0; row < Securities; ++row)
            for (int column = 0; column < 13; ++column)
                table.setItem(row, column, new QTableWidgetItem());
    }

    QTableWidget table{Securities, 13};
};

// The same snapshots' texts written into the bare table, a second's batch at a time.
void applyFeed(QTableWidget& table)
{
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

// The page (item) and the bare table (base), in processor seconds of the whole feed, round by round.
DzBench::PairedRounds& feedRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// One round: the whole feed through the page, then through the bare table, each timed apart. The
// two halves of a round meet the same moments of a shared machine; rounds of one side run apart
// from the other's would not.
void BM_FeedRounds(benchmark::State& state)
{
    DrivenMonotonicClockScope clock;
    ListedPage page;
    BareTable bare;
    // Both sides have made their cells and met every text once before the first round.
    applyFeed(page.tab);
    applyFeed(bare.table);
    for (auto _ : state) {
        const double pageFrom = DzBench::processorSeconds();
        applyFeed(page.tab);
        const double bareFrom = DzBench::processorSeconds();
        applyFeed(bare.table);
        const double bareTo = DzBench::processorSeconds();
        if (pageFrom < 0 || bareFrom < 0 || bareTo < 0) {
            state.SkipWithError("the processor clock could not be read");
            break;
        }
        feedRounds().add(bareFrom - pageFrom, bareTo - bareFrom);
        state.counters["page_ms"] = (bareFrom - pageFrom) * 1e3;
        state.counters["bare_ms"] = (bareTo - bareFrom) * 1e3;
    }
}

// How long each idle run lets the event loop run: three ticks of the display timer.
constexpr int IdleMs = 3000;
// The idle page's limit against the bare timer.
constexpr double kIdleLimit = 1.4;

void runEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The processor seconds of this thread over one idle run of the event loop, with the page shown
// or with the bare timer; each laid out or started before the run, by a run of its own.
double idleRun(bool page)
{
    if (page) {
        ListedPage listed;
        listed.tab.show();
        runEventLoopFor(200);
        return DzBench::processorSecondsOf(CLOCK_THREAD_CPUTIME_ID, [] { runEventLoopFor(IdleMs); });
    }
    QTimer display;
    QObject::connect(&display, &QTimer::timeout, [] {});
    display.start(1000);
    runEventLoopFor(200);
    return DzBench::processorSecondsOf(CLOCK_THREAD_CPUTIME_ID, [] { runEventLoopFor(IdleMs); });
}

// The idle page (item) beside the bare timer (base), round by round.
DzBench::PairedRounds& idleRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

void BM_IdleInTurns(benchmark::State& state)
{
    DzBench::Turns turns;
    for (auto _ : state) {
        const std::pair<double, double> seconds =
            turns.take([] { return idleRun(true); }, [] { return idleRun(false); });
        if (seconds.first < 0 || seconds.second < 0) {
            state.SkipWithError("the processor clock could not be read");
            return;
        }
        idleRounds().add(seconds.first, seconds.second);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    makeSnapshots();
    // The rounds of the feed: one page for all of them, so a round is one iteration.
    // --benchmark_repetitions=N sets the number of rounds.
    const int rounds = DzBench::repetitionsOr(argc, argv, 15);
    benchmark::RegisterBenchmark("BM_FeedRounds", BM_FeedRounds)->Iterations(rounds)->Repetitions(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_IdleInTurns", BM_IdleInTurns)
        ->Iterations(1)
        ->Repetitions(3 * DzBench::repetitionsOr(argc, argv, 5))
        ->Unit(benchmark::kMillisecond);
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\nprocessor time, %d snapshots of %d securities in batches of one second: quotations page %.3f ms, bare table %.3f ms "
                "(medians of %zu rounds)\n",
                Snapshots, Securities, feedRounds().itemMedianMs(), feedRounds().baseMedianMs(), feedRounds().size());
    // A round short means a round that did not run: no verdict, and the benchmark fails.
    const double ratio = feedRounds().size() == std::size_t(rounds) ? feedRounds().ratioMedian() : std::nan("");
    DzBench::verdictLine("quotations page / bare table, median of rounds", ratio, 1.45, "x");
    std::printf("    the rounds' own ratios: %s\n", feedRounds().describeRatios().c_str());
    std::printf("processor time of the GUI thread, %.1f s of idle event loop, medians of %zu turns: idle page %.3f ms, "
                "bare one-second timer %.3f ms\n",
                IdleMs / 1000.0, idleRounds().size(), idleRounds().itemMedianMs(), idleRounds().baseMedianMs());
    DzBench::roundsVerdictLine("idle page / bare timer, median of turns", idleRounds(), kIdleLimit);
    snapshots.clear();
    return DzBench::Verdicts::all().exitStatus();
}
