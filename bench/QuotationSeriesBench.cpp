// Quotation series on a database of 1,000 shares x 5,000 daily bars (generated once per run into a
// temporary file): a first load of one share's daily series through the loader including
// prepare(), a cached load of the same series, and weekly compression of 1,250 to 5,000 bars,
// beside a bare prepared sqlite3 SELECT of the same rows into an array of structs. The first load
// and the bare select of each share are taken in turns, the one that goes first changing every
// share, and judged by the median of the shares' own ratios: rounds of a second of each side
// apart met different moments of a shared machine and gave 1.10 quiet and 1.52 busy, where the
// turns give 0.96 quiet and 1.01 at a load of 7. Exits with 1 when the first load is over
// kFirstLoadLimit times the bare select, a cached load is 1% of a first load or more, or the
// compression time per bar grows by more than half from 1,250 to 5,000 bars.

#include "bench/support/BenchSupport.h"
#include "bench/support/PerBarReporter.h"
#include "bench/support/ShareEodDatabase.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "model/QuotationData.h"

#include <benchmark/benchmark.h>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

constexpr int kInstruments = 1000;
constexpr int kBars = 5000;
constexpr double kFirstLoadLimit = 1.15;
const char* const kSeriesSelect = "SELECT id, idShare, date, open, high, low, close, volume FROM shares_eod_quotations "
                                  "WHERE idShare = ? ORDER BY date ASC;";

using DzBench::shareName;

const DzBench::ShareEodDatabase& database()
{
    static const DzBench::ShareEodDatabase file(kInstruments, kBars, [](int share, int bar) {
        return 10.0 + (bar % 500) * 0.01 + share * 0.001;
    });
    return file;
}

std::unique_ptr<QuotationDataServer> openServer()
{
    return database().openServer();
}

// The first loads of the shares, each beside the bare select of the same rows.
DzBench::PairedRounds& firstLoadRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// One share an iteration, asked for the first time on its server: its series through the loader,
// prepared (a first load is not done before the series is prepared: every reader prepares it),
// and its bars as a hand-written loop reads them, a plain prepared SELECT into an array of structs
// of what a chart needs. The two in turns, on the processor clock.
void BM_FirstLoadInTurns(benchmark::State& state)
{
    std::unique_ptr<QuotationDataServer> server = openServer();
    DzBench::BareDatabase db(database().path());
    DzBench::setEodPragmas(db); // the page cache of the program's connection
    DzBench::BareStatement statement(db, kSeriesSelect);
    std::vector<DzBench::BareBar> bars;
    DzBench::Turns turns;
    int instrument = 0;
    for (auto _ : state) {
        if (instrument == kInstruments) {
            server.reset();
            server = openServer();
            instrument = 0;
        }
        ++instrument;
        // A fresh array for every load, as the loader makes a fresh table: an array kept from
        // the previous load would be neither allocated nor touched for the first time.
        bars = std::vector<DzBench::BareBar>();
        int loaded = 0;
        int read = 0;
        const bool timed = DzBench::takeTurn(
            state, turns, firstLoadRounds(),
            [&] {
                const auto series = server->getShareQuotationData(shareName(instrument), "T" + std::to_string(instrument),
                                                                  false, QuotationData::Daily);
                series->prepare();
                loaded = series->size();
            },
            [&] {
                read = DzBench::readBareBars(statement.handle(), instrument, bars, 2);
                benchmark::DoNotOptimize(bars.data());
            });
        if (!timed)
            return;
        if (loaded != kBars || read != kBars) {
            state.SkipWithError("rows lost");
            return;
        }
    }
}

void BM_CachedLoad(benchmark::State& state)
{
    std::unique_ptr<QuotationDataServer> server = openServer();
    server->getShareQuotationData(shareName(7), "T7", false, QuotationData::Daily);
    for (auto _ : state) {
        const auto series = server->getShareQuotationData(shareName(7), "T7", false, QuotationData::Daily);
        benchmark::DoNotOptimize(series);
    }
}

void BM_WeeklyCompression(benchmark::State& state)
{
    std::unique_ptr<QuotationDataServer> server = openServer();
    const DataTablePtr all = server->getEodShareQuotations(shareName(3), "T3", false);
    auto table = std::make_shared<DataTable>();
    const DataTable& source = *all;
    for (int i = 0; i < state.range(0); ++i) {
        const DataRow& from = *source.row(i);
        DataRow& to = *table->addRow();
        for (const char* column : {"id", "idShare", "date", "open", "high", "low", "close", "volume"})
            to[column] = from[column];
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(QuotationDataServer::compressEodQuotations(table, QuotationData::Weekly));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_FirstLoadInTurns)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CachedLoad)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_WeeklyCompression)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Processor time: on a shared machine the wall clock counts the other jobs and the waits for
    // the disk, which would hide what either side costs.
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;

    const double first = firstLoadRounds().itemMedianMs();
    const double cached = reporter.time("BM_CachedLoad");
    const double small = reporter.time("BM_WeeklyCompression/1250");
    const double large = reporter.time("BM_WeeklyCompression/5000");
    std::printf("\n%d shares x %d daily bars; one share's %d bars per load\n", kInstruments, kBars, kBars);
    std::printf("  processor time, medians of %zu turns: first load with prepare() %.3f ms, bare prepared SELECT into "
                "structs %.3f ms\n",
                firstLoadRounds().size(), first, firstLoadRounds().baseMedianMs());
    DzBench::verdictLine("first load with prepare() / bare select, median of turns", firstLoadRounds().ratioMedian(),
                         kFirstLoadLimit, "x");
    DzBench::verdictLine("cached load / first load", DzBench::measuredRatio(cached, first) * 100.0, 1.0, "%");
    DzBench::verdictLine("weekly compression per bar, 5000 vs 1250", DzBench::measuredRatio(large / 5000, small / 1250),
                         1.5, "x");
    return DzBench::Verdicts::all().exitStatus();
}
