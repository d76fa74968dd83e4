// Quotation series on a database of 1,000 shares x 5,000 daily bars (generated once per run into a
// temporary file): a first load of one share's daily series through the loader including
// prepare(), a cached load of the same series, and weekly compression of 1,250 to 5,000 bars,
// beside a bare prepared sqlite3 SELECT of the same rows into an array of structs. The first load
// and the bare select are taken in turns, one repetition of each per round (as many rounds as
// --benchmark_repetitions says), so that both medians see the same minutes of a shared machine.
// Prints the ratios from the medians of the repetitions; exits with 1 when the first load is over
// 2x the bare select, a cached load is 1% of a first load or more, or the compression time per bar
// grows by more than half from 1,250 to 5,000 bars.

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

// The bars of one share as a hand-written loop reads them: a plain prepared SELECT into an array
// of structs of what a chart needs. What the series loader is measured against.
void BM_BarePreparedSelect(benchmark::State& state)
{
    DzBench::BareDatabase db(database().path());
    DzBench::setEodPragmas(db); // the page cache of the program's connection
    DzBench::BareStatement statement(db, kSeriesSelect);
    std::vector<DzBench::BareBar> bars;
    int instrument = 0;
    for (auto _ : state) {
        // A fresh array for every load, as the loader makes a fresh table: an array kept from
        // the previous load would be neither allocated nor touched for the first time.
        state.PauseTiming();
        bars = std::vector<DzBench::BareBar>();
        state.ResumeTiming();
        const int rows = DzBench::readBareBars(statement.handle(), instrument % kInstruments + 1, bars, 2);
        ++instrument;
        if (rows != kBars)
            state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(bars.data());
    }
}

// Every iteration asks for a share not asked for before on that server.
void BM_FirstLoad(benchmark::State& state)
{
    std::unique_ptr<QuotationDataServer> server = openServer();
    int instrument = 0;
    for (auto _ : state) {
        if (instrument == kInstruments) {
            state.PauseTiming();
            server.reset();
            server = openServer();
            instrument = 0;
            state.ResumeTiming();
        }
        ++instrument;
        const auto series = server->getShareQuotationData(shareName(instrument), "T" + std::to_string(instrument),
                                                          false, QuotationData::Daily);
        // A first load is not done before the series is prepared: every reader prepares it.
        series->prepare();
        if (series->size() != kBars)
            state.SkipWithError("rows lost");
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

// Both in rounds (DzBench::pairInRounds), the bare select first in each.
void registerRounds(int rounds)
{
    const auto settings = [](benchmark::internal::Benchmark* run) { run->Unit(benchmark::kMillisecond)->MinTime(1.0); };
    DzBench::pairInRounds(rounds, {{"BM_BarePreparedSelect", BM_BarePreparedSelect, settings},
                                   {"BM_FirstLoad", BM_FirstLoad, settings}});
}

BENCHMARK(BM_CachedLoad)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_WeeklyCompression)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    registerRounds(DzBench::repetitionsOr(argc, argv, 1));
    // Processor time: on a shared machine the wall clock counts the other jobs and the waits for
    // the disk, which would hide what either side costs.
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;

    const double bare = reporter.time("BM_BarePreparedSelect");
    const double first = reporter.time("BM_FirstLoad");
    const double cached = reporter.time("BM_CachedLoad");
    const double small = reporter.time("BM_WeeklyCompression/1250");
    const double large = reporter.time("BM_WeeklyCompression/5000");
    std::printf("\n%d shares x %d daily bars; one share's %d bars per load\n", kInstruments, kBars, kBars);
    std::printf("  bare prepared SELECT into structs          %s\n", reporter.describe("BM_BarePreparedSelect").c_str());
    std::printf("  first load with prepare()                  %s\n", reporter.describe("BM_FirstLoad").c_str());
    DzBench::verdictLine("first load with prepare() / bare select", DzBench::measuredRatio(first, bare), 2.0, "x");
    DzBench::verdictLine("cached load / first load", DzBench::measuredRatio(cached, first) * 100.0, 1.0, "%");
    DzBench::verdictLine("weekly compression per bar, 5000 vs 1250", DzBench::measuredRatio(large / 5000, small / 1250),
                         1.5, "x");
    return DzBench::Verdicts::all().exitStatus();
}
