// Quotation series on a database of 1,000 shares x 5,000 daily bars (generated once per run into a
// temporary file): a first load of one share's daily series through the loader including
// prepare(), a cached load of the same series, and weekly compression of 1,250 to 5,000 bars,
// beside a bare prepared sqlite3 SELECT of the same rows into an array of structs. The first load
// and the bare select of each share are taken in turns, the one that goes first changing every
// share, and judged by the median of the shares' own ratios: 0.96-1.02 quiet and busy, limit
// kFirstLoadLimit. Each share is then asked again, from the cache, right after its turn, and that
// cached load is judged against the same turn's first load: 0.20-0.42 %, held to 1 %. The weekly
// compression of the share's first 1,250 bars and of all its 5,000 takes turns too, one of each a
// turn, judged by its time per bar at 5,000 over that at 1,250: 1.01-1.07 quiet and busy, and 1.21
// for a compression a fifth slower at 5,000 bars, over kCompressionLimit. Exits with 1 when the
// first load is over kFirstLoadLimit times the bare select, a cached load is 1% of a first load or
// more, or the compression time per bar grows by kCompressionLimit times or more from 1,250 to
// 5,000 bars.

#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"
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
constexpr double kCompressionLimit = 1.15;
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

// A cached load of each share right after its first load, beside that first load.
DzBench::PairedRounds& cachedLoadRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// One share an iteration, asked for the first time on its server: its series through the loader,
// prepared (a first load is not done before the series is prepared: every reader prepares it),
// and its bars as a hand-written loop reads them, a plain prepared SELECT into an array of structs
// of what a chart needs. The two in turns, on the processor clock; then the share asked again,
// from the server's cache.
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
        const auto load = [&] {
            return server->getShareQuotationData(shareName(instrument), "T" + std::to_string(instrument), false,
                                                 QuotationData::Daily);
        };
        const bool timed = DzBench::takeTurn(
            state, turns, firstLoadRounds(),
            [&] {
                const auto series = load();
                series->prepare();
                loaded = series->size();
            },
            [&] {
                read = DzBench::readBareBars(statement.handle(), instrument, bars, 2);
                benchmark::DoNotOptimize(bars.data());
            });
        if (!timed)
            return;
        int cached = 0;
        const double cachedSeconds = DzBench::processorSecondsOf(CLOCK_PROCESS_CPUTIME_ID, [&] {
            const auto series = load();
            cached = series->size();
        });
        if (cachedSeconds < 0) {
            state.SkipWithError("the processor clock could not be read");
            return;
        }
        cachedLoadRounds().add(cachedSeconds, firstLoadRounds().lastItem());
        if (loaded != kBars || read != kBars || cached != kBars) {
            state.SkipWithError("rows lost");
            return;
        }
    }
}

// The share's first 1,250 and all its 5,000 bars, as the loader gives them.
DataTablePtr firstBars(const DataTable& source, int count)
{
    auto table = std::make_shared<DataTable>();
    for (int i = 0; i < count; ++i) {
        const DataRow& from = *source.row(i);
        DataRow& to = *table->addRow();
        for (const char* column : {"id", "idShare", "date", "open", "high", "low", "close", "volume"})
            to[column] = from[column];
    }
    return table;
}

// The weekly compression of the two lengths, one of each a turn, on the processor clock.
DzBench::PairedRounds& compressionRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

void BM_WeeklyCompressionInTurns(benchmark::State& state)
{
    std::unique_ptr<QuotationDataServer> server = openServer();
    const DataTablePtr all = server->getEodShareQuotations(shareName(3), "T3", false);
    const DataTablePtr large = firstBars(*all, kBars);
    const DataTablePtr small = firstBars(*all, kBars / 4);
    DzBench::timeInTurns(
        state, compressionRounds(),
        [&] { benchmark::DoNotOptimize(QuotationDataServer::compressEodQuotations(large, QuotationData::Weekly)); },
        [&] { benchmark::DoNotOptimize(QuotationDataServer::compressEodQuotations(small, QuotationData::Weekly)); });
}

BENCHMARK(BM_FirstLoadInTurns)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WeeklyCompressionInTurns)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Processor time: on a shared machine the wall clock counts the other jobs and the waits for
    // the disk, which would hide what either side costs.
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n%d shares x %d daily bars; one share's %d bars per load\n", kInstruments, kBars, kBars);
    std::printf("  processor time, medians of %zu turns: first load with prepare() %.3f ms, bare prepared SELECT into "
                "structs %.3f ms, cached load after it %.1f us\n",
                firstLoadRounds().size(), firstLoadRounds().itemMedianMs(), firstLoadRounds().baseMedianMs(),
                cachedLoadRounds().itemMedianMs() * 1e3);
    DzBench::roundsVerdictLine("first load with prepare() / bare select, median of turns", firstLoadRounds(),
                               kFirstLoadLimit);
    DzBench::verdictLine("cached load / first load, median of turns", cachedLoadRounds().ratioMedian() * 100.0, 1.0,
                         "%");
    std::printf("    the rounds' own ratios: %s\n", cachedLoadRounds().describeRatios().c_str());
    std::printf("  weekly compression, processor time, medians of %zu turns: %d bars %.3f ms, %d bars %.3f ms\n",
                compressionRounds().size(), kBars, compressionRounds().itemMedianMs(), kBars / 4,
                compressionRounds().baseMedianMs());
    // Four times the bars for four times the time is a ratio of 1 per bar.
    DzBench::verdictLine("weekly compression per bar, 5000 vs 1250, median of turns",
                         compressionRounds().ratioMedian() / 4.0, kCompressionLimit, "x");
    std::printf("    the rounds' own ratios: %s\n", compressionRounds().describeRatios().c_str());
    return DzBench::Verdicts::all().exitStatus();
}
