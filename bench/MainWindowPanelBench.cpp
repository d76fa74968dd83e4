// The main window's instrument list and its application-wide event filter, each beside a bare
// baseline measured in the same run:
// - rebuilding the shares list of 5,000 instruments with a marked portfolio of 100 and a marked
//   set of 500 (both read from the database, as the rebuild does), beside filling a bare
//   QListWidget with the same names, neither list shown: below 2.35x. Timed in rounds of one
//   rebuild and one fill (40 rounds a run, five runs or as many as --benchmark_repetitions says),
//   each in processor time of this thread, the side that goes first taking turns, both lists
//   filled once before the first round; the verdict is the median of the rounds' own ratios. The
//   rebuild measures 1.93-2.09, quiet and busy, and a rebuild a fifth slower 2.47 (in a Release
//   build it measured 1.88-2.10, where a fifth more work may stay under the limit);
// - 100,000 key and timer events delivered with and without the window's filter: below 1.18x (it
//   measures 1.04-1.05, quiet and busy; a filter a fifth dearer: 1.25), in rounds (five, or as
//   many as --benchmark_repetitions says) of one run of each side, in processor time, judged by the
//   median of the rounds' own ratios;
// - one mouse move off the chart area with a share loaded, beside the same move without the
//   filter (printed).

#include "bench/support/BenchSupport.h"
#include "bench/support/ProgramFolder.h"
#include "bench/support/Repetitions.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "utilities/ApplicationOptions.h"
#include "view/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimerEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace Dazorez;

namespace {

constexpr int kShares = 5000;
constexpr int kPortfolioMembers = 100;
constexpr int kSetMembers = 500;
constexpr int kEvents = 100000;
constexpr double kRebuildLimit = 2.35;
constexpr int kRebuildRoundsARun = 40;
constexpr double kEventsLimit = 1.18;

std::shared_ptr<QuotationDataServer> database;
std::shared_ptr<ApplicationOptions> options;
MainWindow* window = nullptr;
DataTablePtr shares;

std::string shareName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "SPOLKA %05d", i);
    return name;
}

void fillDatabase()
{
    database->execute(__LINE__, "BEGIN;");
    for (int i = 0; i < kShares; ++i)
        database->execute(__LINE__, "INSERT INTO shares (name, ticker, is_archived) VALUES (?, ?, 'FALSE');",
                          {shareName(i), "T" + std::to_string(i)});
    database->execute(__LINE__, "COMMIT;");
    database->addPortfolio("Pomiar", "user1");
    const std::string portfolioId = database->getPortfolioId("user1");
    database->execute(__LINE__, "BEGIN;");
    for (int i = 0; i < kPortfolioMembers; ++i)
        database->execute(__LINE__,
                          "INSERT INTO shares_in_portfolios (idPortfolio, idShare, amount, source) "
                          "SELECT ?, id, 10, 'shrs' FROM shares WHERE name = ?;",
                          {portfolioId, shareName(i * 37 % kShares)});
    database->execute(__LINE__, "COMMIT;");
    const std::string set = database->createSet("Pomiar");
    for (int i = 0; i < kSetMembers; ++i)
        database->addToSet(set, shareName(i * 7 % kShares), "T" + std::to_string(i * 7 % kShares), "shrs", false);

    window->taMarkPortfolioComboBox->addItem("Pomiar", QString("user1"));
    window->taMarkSetComboBox->addItem("Pomiar", QString::fromStdString(set));
    shares = database->getShareList(false);
}

// The rebuild (item) and the bare fill (base), in processor seconds of this thread, round by round.
DzBench::PairedRounds& rebuildRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

void bareListFill(QListWidget& list)
{
    list.clear();
    const DataTable& rows = *shares;
    for (int i = 0; i < rows.size(); ++i)
        list.addItem(QString::fromStdString((*rows.row(i))[std::string("name")]));
}

// Each iteration is one round: one rebuild of the shares list and one fill of the bare list, each
// timed apart, the side that goes first taking turns. Both lists hold their 5,000 items from a
// fill before the first round, so that every timed fill also clears the items of the previous.
void BM_RebuildRounds(benchmark::State& state)
{
    window->shareListFilterComboBox->setCurrentText("Akcje");
    QListWidget bare;
    window->updateShareListWidget(shares, true);
    bareListFill(bare);
    DzBench::timeInTurns(
        state, rebuildRounds(), [] { window->updateShareListWidget(shares, true); }, [&] { bareListFill(bare); },
        CLOCK_THREAD_CPUTIME_ID);
}

// A target that takes every event, as an ordinary widget does.
class Target : public QObject
{
public:
    bool event(QEvent*) override { return true; }
};

void deliverKeysAndTimers(benchmark::State& state)
{
    Target target;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QTimerEvent timer(1);
    for (auto _ : state)
        for (int i = 0; i < kEvents / 2; ++i) {
            QCoreApplication::sendEvent(&target, &key);
            QCoreApplication::sendEvent(&target, &timer);
        }
}

void BM_EventsWithFilter(benchmark::State& state)
{
    qApp->installEventFilter(window);
    deliverKeysAndTimers(state);
}

void BM_EventsWithoutFilter(benchmark::State& state)
{
    qApp->removeEventFilter(window);
    deliverKeysAndTimers(state);
    qApp->installEventFilter(window);
}

void moveOffTheCharts(benchmark::State& state)
{
    QWidget* offChart = window->sharesListWidget->viewport();
    const QPoint local(5, 5);
    QMouseEvent move(QEvent::MouseMove, local, offChart->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    for (auto _ : state)
        QCoreApplication::sendEvent(offChart, &move);
}

void BM_MouseMoveWithFilter(benchmark::State& state)
{
    qApp->installEventFilter(window);
    moveOffTheCharts(state);
}

void BM_MouseMoveWithoutFilter(benchmark::State& state)
{
    qApp->removeEventFilter(window);
    moveOffTheCharts(state);
    qApp->installEventFilter(window);
}

// The pairs with a verdict in rounds (DzBench::pairInRounds); the mouse moves keep their repetitions.
void registerCases(int rounds)
{
    auto iterations = [](int count) {
        return [count](benchmark::internal::Benchmark* run) { run->Iterations(count)->Unit(benchmark::kMillisecond); };
    };
    benchmark::RegisterBenchmark("BM_RebuildRounds", BM_RebuildRounds)
        ->Iterations(kRebuildRoundsARun)
        ->Repetitions(rounds)
        ->Unit(benchmark::kMillisecond);
    DzBench::pairInRounds(rounds, "BM_EventsWithFilter", BM_EventsWithFilter, "BM_EventsWithoutFilter",
                          BM_EventsWithoutFilter, iterations(3));
    benchmark::RegisterBenchmark("BM_MouseMoveWithFilter", BM_MouseMoveWithFilter)
        ->Iterations(2000)
        ->Repetitions(5)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_MouseMoveWithoutFilter", BM_MouseMoveWithoutFilter)
        ->Iterations(2000)
        ->Repetitions(5)
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DzBench::ProgramFolder folder;
    database = QuotationDataServer::instance();
    database->createSchema();
    options = std::make_shared<ApplicationOptions>(folder.settingsFile("window-settings.dat").toStdString());

    auto mainWindow = std::make_unique<MainWindow>();
    window = mainWindow.get();
    window->initialize(database, options);
    options->set("offline_mode", "1");
    window->resize(1280, 960);
    fillDatabase();
    // A share on the charts: the filter's refresh of the cursor read-out then has bars to show.
    window->shareListFilterComboBox->setCurrentText("Akcje");
    window->updateShareListWidget(shares, false);
    window->sharesListWidget->setCurrentRow(0);

    registerCases(DzBench::repetitionsOr(argc, argv, 5));
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    const bool ran = DzBench::runBenchmarks(argc, argv, reporter);
    mainWindow.reset();
    options.reset();
    database.reset();
    folder.leave();
    if (!ran)
        return 1;
    std::printf("\n");
    const DzBench::PairedRounds& rebuilds = rebuildRounds();
    std::printf("shares list of %d (portfolio %d, set %d marked), %zu rounds: rebuild %.3f ms, bare QListWidget "
                "%.3f ms (medians)\n",
                kShares, kPortfolioMembers, kSetMembers, rebuilds.size(), rebuilds.itemMedianMs(),
                rebuilds.baseMedianMs());
    // Both verdicts judged round by round: each round's two sides came one right after the other.
    DzBench::roundsVerdictLine("list rebuild / bare list fill", rebuilds, kRebuildLimit);
    std::printf("%d key and timer events: with the filter %s, without %s\n", kEvents,
                reporter.describe("BM_EventsWithFilter").c_str(), reporter.describe("BM_EventsWithoutFilter").c_str());
    DzBench::roundsVerdictLine("events with filter / without",
                               DzBench::pairedRounds(reporter, "BM_EventsWithFilter", "BM_EventsWithoutFilter"),
                               kEventsLimit);
    const double moveWith = reporter.time("BM_MouseMoveWithFilter");
    const double moveBare = reporter.time("BM_MouseMoveWithoutFilter");
    std::printf("one mouse move off the charts with a share loaded: with the filter %.2f us, bare %.2f us (%.2fx)\n",
                moveWith * 1000, moveBare * 1000, DzBench::measuredRatio(moveWith, moveBare));
    return DzBench::Verdicts::all().exitStatus();
}
