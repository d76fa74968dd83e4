// Refilling the shares table of the quotations page: 1,000 shares, one single-quotation query each,
// written in place into the cells of the last fill. The baseline runs the same queries and writes
// their texts into the plain items of a plain QTableWidget, resized the same way; the table
// should stay within kLimit times the baseline. The two refill in turns, one of each a turn, the
// one that goes first changing every turn, and the verdict is the median of the turns' own ratios:
// the table measures 1.35-1.37, quiet and busy, and a table a fifth slower 1.63, over the limit. A
// live quotation of one share rewrites only its row and should cost far under 1% of a refill: it
// is timed right after each turn, beside that turn's refill, and judged by the median of those
// ratios (0.23-0.29 %, quiet and busy); it is held to kSingleLimit, under the 0.33 % of an update
// a fifth slower. The turns are timed in rounds (five, or as many as --benchmark_repetitions says).

#include "bench/support/BenchSupport.h"
#include "bench/support/ProgramFolder.h"
#include "bench/support/Repetitions.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "view/menutabs/QuotationTableView.h"

#include <QApplication>
#include <QDir>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace Dazorez;

namespace {

const int kShares = 1000;
const double kLimit = 1.55;
const double kSingleLimit = 0.32;

std::shared_ptr<QuotationDataServer> database;
DataTablePtr shares;

void fillDatabase()
{
    database->execute(__LINE__, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                    + std::to_string(kShares)
                                    + ") INSERT INTO shares (id, name, ticker) SELECT i, 'SHARE' || i, 'T' || i FROM n;");
    // Rises, falls and flat sessions; some quotations a week old, so every colour rule runs.
    database->execute(__LINE__,
                      "INSERT INTO shares_intraday_quotations (idShare, current_price, net_change, percentage_change, "
                      "volume, turnover, open, high, low, date, time) SELECT id, 10 + id * 0.01, 0.1 + (id % 7) * 0.01, "
                      "((id % 3) - 1) * 0.75, id * 1000, id * 10000.5, 10, 11.5, 9.25, "
                      "CASE WHEN id % 5 = 0 THEN '2026-12-01' ELSE '2026-12-08' END, '17:00:00' FROM shares;");
    shares = std::make_shared<DataTable>();
    for (int i = 1; i <= kShares; ++i) {
        DataRow* row = shares->addRow();
        (*row)["name"] = "SHARE" + std::to_string(i);
        (*row)["ticker"] = "T" + std::to_string(i);
    }
}

// The same queries, their texts written into the plain items of a plain table, resized the same way.
class BareTable
{
public:
    BareTable()
        : _Table(kShares, 13)
    {
        for (int r = 0; r < kShares; ++r) {
            for (int c = 0; c < 13; ++c)
                _Table.setItem(r, c, new QTableWidgetItem);
        }
    }

    void refill()
    {
        for (int r = 0; r < kShares; ++r) {
            const DataRow& instrument = *shares->row(r);
            const DataTablePtr quotation = database->getSingleShareQuotation(instrument["name"], instrument["ticker"]);
            DataRow* row = quotation->row(0);
            for (int c = 0; c < 12; ++c)
                _Table.item(r, c + 1)->setText(QString::fromStdString((*row)[c]));
        }
        _Table.resizeRowsToContents();
        _Table.resizeColumnsToContents();
    }

private:
    QTableWidget _Table;
};

DzBench::PairedRounds& refillRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// A live quotation of one share written into the table right after its refill, beside that refill.
DzBench::PairedRounds& singleRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// One refill of the shares table and one of the bare table an iteration, in turns on the
// processor clock, both filled once before; then one share's live quotation into the table.
void BM_RefillsInTurns(benchmark::State& state)
{
    QuotationTableView table(nullptr);
    table.setSortingEnabled(true);
    table.updateRow(shares, "shrs");
    BareTable bare;
    bare.refill();
    DzBench::Turns turns;
    for (auto _ : state) {
        if (!DzBench::takeTurn(
                state, turns, refillRounds(), [&] { table.updateRow(shares, "shrs"); }, [&] { bare.refill(); },
                CLOCK_THREAD_CPUTIME_ID))
            return;
        const double single = DzBench::processorSecondsOf(
            CLOCK_THREAD_CPUTIME_ID, [&] { table.updateSingleQuotation("SHARE500", "T500", "shrs"); });
        if (single < 0) {
            state.SkipWithError("the processor clock could not be read");
            return;
        }
        singleRounds().add(single, refillRounds().lastItem());
    }
}

// In rounds (DzBench::pairInRounds).
void registerRounds(int rounds)
{
    DzBench::pairInRounds(rounds, {{"BM_RefillsInTurns", BM_RefillsInTurns, [](benchmark::internal::Benchmark* run) {
                                        run->Unit(benchmark::kMillisecond)->MinTime(1.0);
                                    }}});
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The table reads the program's database from the working folder.
    DzBench::ProgramFolder folder;
    database = QuotationDataServer::instance();
    database->createSchema();
    fillDatabase();

    registerRounds(DzBench::repetitionsOr(argc, argv, 5));
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    const bool ran = DzBench::runBenchmarks(argc, argv, reporter);
    shares.reset();
    database.reset();
    folder.leave();
    if (!ran)
        return 1;
    std::printf("\nprocessor time, %d shares, medians of %zu turns: refill %.3f ms, bare table %.3f ms; one share "
                "right after a refill %.1f us\n",
                kShares, refillRounds().size(), refillRounds().itemMedianMs(), refillRounds().baseMedianMs(),
                singleRounds().itemMedianMs() * 1e3);
    DzBench::roundsVerdictLine("shares table refill / bare table, median of turns", refillRounds(), kLimit);
    DzBench::verdictLine("one share's update / refill, median of turns", 100.0 * singleRounds().ratioMedian(),
                         kSingleLimit, "%");
    std::printf("    the rounds' own ratios: %s\n", singleRounds().describeRatios().c_str());
    return DzBench::Verdicts::all().exitStatus();
}
