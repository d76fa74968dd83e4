// RSI(14), MACD(12, 26, 9) and Bollinger(20, 2) as a chart creates them, against the same indicators
// computed the way TA-Lib computes them (bench/support/TaLibAlgorithms.h: its running sums and
// Wilder's smoothing, in double precision from the same float closes, into outputs allocated
// beforehand as its callers do), at 10,000, 100,000 and 1,000,000 bars. TA-Lib is the library most
// charting programs compute these with; the program should be well ahead of it at every length.
//
// Each indicator and its baseline run in turns on the thread's processor clock, one computation of
// each a round (ten of each at 10,000 bars, so that a side takes about as long as at 100,000), the
// side that goes first changing every round, both held on the processor the round started on: two
// sides on two processors of a virtual machine each pay what their own processor costs at the
// moment. The verdict is on the median of the rounds' own ratios, the program's time over the
// baseline's: RSI and MACD at most 0.8 and Bollinger at most 0.9 at every length. The three are
// each a chain of blends or a pass of window sums the baseline also runs, so a fifth more work on
// the program's side moves the ratio by a fifth: the limits are the speeds asked of the program,
// not figures fitted to a machine, and a fifth more work shows where the program measures more
// than 0.67 (0.75 for Bollinger) of the baseline.
//
// Then the time per bar must not grow with the series: each indicator over 1,000,000 bars once
// against the same over 10,000 bars a hundred times, in turns, within 1.1 (the median of the
// rounds' own ratios). The short series stays in the caches as a chart's own series does between
// two computations; the long one cannot, so a pass more over the values, or work that grows with
// the series, shows.

#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"
#include "bench/support/SeriesQuotations.h"
#include "bench/support/SharedProcessor.h"
#include "bench/support/TaLibAlgorithms.h"
#include "model/QuotationData.h"
#include "model/indicators/BollingerBandIndicator.h"
#include "model/indicators/complex/BollingerLowerBandIndicator.h"
#include "model/indicators/complex/BollingerUpperBandIndicator.h"
#include "model/indicators/complex/MacdIndicator.h"
#include "model/indicators/complex/RSIIndicator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Dazorez;

namespace {

using DzBench::quotations;

const std::vector<int> kLengths = {10000, 100000, 1000000};
const int kShort = 10000;
const int kLong = 1000000;
// The computations of each side a round: a side takes about as long at every length.
const int kBarsPerSide = 100000;
const double kGrowthLimit = 1.1;

// The baseline's arrays for one length, allocated once, as a caller of TA-Lib allocates them.
struct Outputs
{
    explicit Outputs(int bars)
        : first(bars)
        , second(bars)
        , third(bars)
        , scratch(2 * static_cast<std::size_t>(bars))
    {
    }
    std::vector<double> first, second, third, scratch;
};

struct Key
{
    std::string name;
    // What a chart creates for the key; creation computes every part.
    std::function<std::vector<IndicatorPtr>(const QuotationDataPtr&)> create;
    // The baseline over the closes into the outputs.
    std::function<void(const float* close, int bars, Outputs& out)> baseline;
    double limit;
};

std::vector<Key> keys()
{
    return {
        {"RSI(14)", [](const QuotationDataPtr& q) { return std::vector<IndicatorPtr>{makeRSIIndicator(q, 14)}; },
         [](const float* close, int bars, Outputs& out) { DzBench::TaLib::rsi(close, bars, 14, out.first.data()); },
         0.8},
        {"MACD(12,26,9)",
         [](const QuotationDataPtr& q) { return std::vector<IndicatorPtr>{makeMacdIndicator(q, 12, 26, 9)}; },
         [](const float* close, int bars, Outputs& out) {
             DzBench::TaLib::macd(close, bars, 12, 26, 9, out.scratch.data(), out.first.data(), out.second.data(),
                                  out.third.data());
         },
         0.8},
        {"Bollinger(20,2)",
         [](const QuotationDataPtr& q) {
             const BollingerBands bands = makeBollingerBands(q->getCloseSeries(), 20);
             return std::vector<IndicatorPtr>{bands.upper, bands.lower};
         },
         [](const float* close, int bars, Outputs& out) {
             DzBench::TaLib::bollinger(close, bars, 20, 2.0, out.first.data(), out.second.data(), out.third.data());
         },
         0.9},
    };
}

void createKey(const Key& key, const QuotationDataPtr& data)
{
    const std::vector<IndicatorPtr> parts = key.create(data);
    benchmark::DoNotOptimize(parts.back()->at(parts.back()->size() - 1));
}

// The rounds of each key against its baseline, by key and length, over every run of the case.
DzBench::PairedRounds& baselineRounds(const std::string& key, int bars)
{
    static std::map<std::pair<std::string, int>, DzBench::PairedRounds> rounds;
    return rounds[{key, bars}];
}

// The rounds of each key over the long series against the short one, over every run of the case.
DzBench::PairedRounds& growthRounds(const std::string& key)
{
    static std::map<std::string, DzBench::PairedRounds> rounds;
    return rounds[key];
}

// Holds the thread on its processor for a benchmark's rounds; false, with the run marked failed,
// when it cannot.
bool heldOnOneProcessor(benchmark::State& state, const DzBench::SharedProcessor& processor)
{
    if (processor.held())
        return true;
    state.SkipWithError("the two sides could not be kept on one processor");
    return false;
}

// One round an iteration: the key created as a chart creates it and its baseline, each as many
// times as make up kBarsPerSide bars, in turns on the thread's clock.
void runAgainstBaseline(benchmark::State& state, const Key& key)
{
    const int bars = static_cast<int>(state.range(0));
    const QuotationDataPtr data = quotations(bars);
    const float* close = &data->getCloseSeries()->at(0);
    Outputs out(bars);
    const int times = bars < kBarsPerSide ? kBarsPerSide / bars : 1;
    const DzBench::SharedProcessor processor;
    if (!heldOnOneProcessor(state, processor))
        return;
    DzBench::timeInTurns(
        state, baselineRounds(key.name, bars),
        [&] {
            for (int i = 0; i < times; ++i)
                createKey(key, data);
        },
        [&] {
            for (int i = 0; i < times; ++i) {
                key.baseline(close, bars, out);
                benchmark::DoNotOptimize(out.first.data());
                benchmark::ClobberMemory();
            }
        },
        CLOCK_THREAD_CPUTIME_ID);
    state.SetItemsProcessed(state.iterations() * times * bars);
}

// One round an iteration: the key over the long series once and over the short one as many times
// as make up as many bars, in turns on the thread's clock.
void runGrowth(benchmark::State& state, const Key& key)
{
    const QuotationDataPtr longSeries = quotations(kLong);
    const QuotationDataPtr shortSeries = quotations(kShort);
    const DzBench::SharedProcessor processor;
    if (!heldOnOneProcessor(state, processor))
        return;
    DzBench::timeInTurns(
        state, growthRounds(key.name), [&] { createKey(key, longSeries); },
        [&] {
            for (int i = 0; i < kLong / kShort; ++i)
                createKey(key, shortSeries);
        },
        CLOCK_THREAD_CPUTIME_ID);
    state.SetItemsProcessed(state.iterations() * kLong);
}

// With --write_closes=DIR, writes the closes of each length to DIR/closes-<bars>.f32 (floats in the
// machine's byte order), for a comparison run outside this program on the same inputs.
bool writeCloses(const std::string& folder)
{
    for (int bars : kLengths) {
        const std::string path = folder + "/closes-" + std::to_string(bars) + ".f32";
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(&quotations(bars)->getCloseSeries()->at(0)),
                   static_cast<std::streamsize>(bars * sizeof(float)));
        if (!file.flush()) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const char* const writeFlag = "--write_closes=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], writeFlag, std::strlen(writeFlag)) == 0)
            return writeCloses(argv[i] + std::strlen(writeFlag)) ? 0 : 1;
    // Every case once a round, as many rounds as repetitions asked for: the runs of one verdict are
    // spread over the whole benchmark, where repetitions of a case run one after the other, within
    // the few seconds of a shared machine that one moment of its neighbours fills.
    const int rounds = DzBench::repetitionsOr(argc, argv, 5);
    const std::vector<Key> keyList = keys();
    for (int round = 0; round < rounds; ++round) {
        for (const Key& key : keyList) {
            auto* against =
                benchmark::RegisterBenchmark((key.name + " and the TA-Lib algorithm in turns").c_str(),
                                             [&key](benchmark::State& state) { runAgainstBaseline(state, key); });
            for (int bars : kLengths)
                against->Arg(bars);
            against->MinTime(0.3)->Repetitions(1);
            benchmark::RegisterBenchmark((key.name + " long and short in turns").c_str(),
                                         [&key](benchmark::State& state) { runGrowth(state, key); })
                ->Arg(kLong)
                ->MinTime(0.3)
                ->Repetitions(1);
        }
    }
    // Processor time: on a shared machine the wall time counts the other programs too.
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n%-24s %14s %14s %10s\n", "key", "ns/bar", "TA-Lib ns/bar", "ratio");
    for (const Key& key : keyList) {
        for (int bars : kLengths) {
            const DzBench::PairedRounds& rounds = baselineRounds(key.name, bars);
            const int times = bars < kBarsPerSide ? kBarsPerSide / bars : 1;
            const double perBar = 1e6 / (static_cast<double>(bars) * times);
            std::printf("%-24s %14.3f %14.3f %10.3f (medians of %zu rounds)\n",
                        (key.name + ", " + std::to_string(bars / 1000) + "k bars").c_str(),
                        rounds.itemMedianMs() * perBar, rounds.baseMedianMs() * perBar, rounds.ratioMedian(),
                        rounds.size());
        }
    }
    std::printf("\n%-24s %14s %14s %10s\n", "key, per bar", "1M bars", "10k bars", "ratio");
    for (const Key& key : keyList) {
        const DzBench::PairedRounds& rounds = growthRounds(key.name);
        std::printf("%-24s %14.3f %14.3f %10.3f (medians of %zu rounds)\n", key.name.c_str(),
                    rounds.itemMedianMs() * 1e6 / kLong, rounds.baseMedianMs() * 1e6 / kLong, rounds.ratioMedian(),
                    rounds.size());
    }
    std::printf("\n");
    for (const Key& key : keyList) {
        for (int bars : kLengths)
            DzBench::roundsVerdictLine(key.name + ", " + std::to_string(bars / 1000) +
                                           "k bars / the TA-Lib algorithm, median of rounds",
                                       baselineRounds(key.name, bars), key.limit);
        DzBench::roundsVerdictLine(key.name + ", per bar 1M / 10k, median of rounds", growthRounds(key.name),
                                   kGrowthLimit);
    }
    return DzBench::Verdicts::all().exitStatus();
}
