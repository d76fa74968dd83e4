// Refilling the shares table of the quotations page: 1,000 shares, one single-quotation query each,
// written in place into the cells of the last fill. The baseline runs the same queries and writes
// their texts into the plain items of a plain QTableWidget, resized the same way; the table
// should stay within 1.6 times the baseline (it measured 1.28-1.36 times it, quiet and busy). A live quotation of one share rewrites only its row and
// should cost under 1% of a refill.
// The three are timed in rounds that take them in turn (five, or as many as --benchmark_repetitions
// says), so that all medians see the same minutes of a shared machine.

#include "bench/support/BenchSupport.h"
#include "bench/support/PerBarReporter.h"
#include "bench/support/ProgramFolder.h"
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

void BM_QuotationTableRefill(benchmark::State& state)
{
    QuotationTableView table(nullptr);
    table.setSortingEnabled(true);
    table.updateRow(shares, "shrs");
    for (auto _ : state)
        table.updateRow(shares, "shrs");
}

void BM_BareTableRefill(benchmark::State& state)
{
    QTableWidget table(kShares, 13);
    for (int r = 0; r < kShares; ++r) {
        for (int c = 0; c < 13; ++c)
            table.setItem(r, c, new QTableWidgetItem);
    }
    for (auto _ : state) {
        for (int r = 0; r < kShares; ++r) {
            const DataRow& instrument = *shares->row(r);
            const DataTablePtr quotation = database->getSingleShareQuotation(instrument["name"], instrument["ticker"]);
            DataRow* row = quotation->row(0);
            for (int c = 0; c < 12; ++c)
                table.item(r, c + 1)->setText(QString::fromStdString((*row)[c]));
        }
        table.resizeRowsToContents();
        table.resizeColumnsToContents();
    }
}

void BM_SingleShareUpdate(benchmark::State& state)
{
    QuotationTableView table(nullptr);
    table.setSortingEnabled(true);
    table.updateRow(shares, "shrs");
    for (auto _ : state)
        table.updateSingleQuotation("SHARE500", "T500", "shrs");
}

// All three in rounds (DzBench::pairInRounds).
void registerRounds(int rounds)
{
    const auto settings = [](benchmark::internal::Benchmark* run) { run->Unit(benchmark::kMillisecond); };
    DzBench::pairInRounds(rounds, {{"BM_QuotationTableRefill", BM_QuotationTableRefill, settings},
                                   {"BM_BareTableRefill", BM_BareTableRefill, settings},
                                   {"BM_SingleShareUpdate", BM_SingleShareUpdate, settings}});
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
    DzBench::ratioSummary(reporter, "processor time, " + std::to_string(kShares) + " shares",
                          {{"refill", "BM_QuotationTableRefill"},
                           {"bare table", "BM_BareTableRefill"},
                           {"one share", "BM_SingleShareUpdate"}},
                          "shares table refill / bare table", 1.6);
    const double refill = reporter.time("BM_QuotationTableRefill");
    const double single = reporter.time("BM_SingleShareUpdate");
    DzBench::verdictLine("one share's update / refill", 100.0 * DzBench::measuredRatio(single, refill), 1.0, "%");
    return DzBench::Verdicts::all().exitStatus();
}
