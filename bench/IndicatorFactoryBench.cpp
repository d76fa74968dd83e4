// Cost per bar of every indicator of the factory, created by key with its defaults (creation
// computes it), and of the whole registry. The work per bar must not grow with the series: each
// creates over one series of 1,000,000 bars and over 100 different series of 10,000 bars in turns,
// a round each on the thread's processor clock, the side that goes first changing every round; the
// median of the rounds' own ratios (long over short) is its growth and the largest growth is
// judged, limit 1.10. The largest (the whole registry each time) measures 0.98-0.99, quiet and
// busy, and 1.185 with a fifth more work on the long side. Each round takes the next of three long
// series and the next of three sets of 100 short ones, so that where one series' memory happens
// to fall in a process decides nothing. A round takes a few milliseconds to a few tenths of a
// second, and both of its sides meet the same speed of the processor. Each series keeps the
// indicator last created over it, as the indicator search leaves them, and each short series is
// different: one series of 10,000 bars created over again and again would stay in the processor's
// caches, outputs included, and its moves would be learnt by the branch predictor, which no series
// of a million bars can be. The process keeps the memory it frees, as the program does, so a
// created indicator's arrays are not fresh pages from the system each time.
// A bare float-array pass (a 14-bar moving average and an exponential average, what a typical
// indicator does per bar), in the same rounds, is the baseline for the cost of the indicator layer
// itself; it is the machine's own growth, printed beside the indicators, not judged.
//
// Times on a shared machine wander; instructions do not. "--once=<bars>" creates every indicator
// once over that many bars (after building the quotations) and exits, for counting under callgrind:
//   valgrind --tool=callgrind --toggle-collect='*computeAllIndicatorsOnce*' bench_IndicatorFactoryBench --once=10000
// The instructions collected divided by the bars, at 10,000 and at 1,000,000, is the fairest
// measure of linear cost.

#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"
#include "bench/support/SeriesQuotations.h"
#include "model/QuotationData.h"
#include "model/indicators/DataSourceBasic.h"
#include "model/indicators/Indicator.h"
#include "model/indicators/IndicatorFactory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

const int kSmall = 10000;
const int kLarge = 1000000;
// Rounds to a repetition, and the long series they take in turn.
const int kRounds = 10;
const std::size_t kLongSeries = 3;
const double kGrowthLimit = 1.10;

using DzBench::quotations;

float lastValue(const IndicatorPtr& indicator)
{
    if (indicator->size() > 0)
        return indicator->at(indicator->size() - 1);
    const DataSourcePtr histogram = indicator->getHistogramData();
    return histogram && histogram->size() > 0 ? histogram->at(histogram->size() - 1) : 0.0f;
}

// The series of both lengths, in kLongSeries sets that each hold 1,000,000 bars: one long series
// or 100 short ones. A round takes the next set of each length, so that each reads as many bytes
// from as far away.
const std::vector<QuotationDataPtr>& longSeries()
{
    return DzBench::quotationsInTurn(kLarge, kLongSeries * kLarge);
}

const std::vector<QuotationDataPtr>& shortSeries()
{
    return DzBench::quotationsInTurn(kSmall, kLongSeries * kLarge);
}

const std::size_t kShortPerSet = kLarge / kSmall;

// The rounds of every indicator, of the whole registry and of the bare loop, by name, over every
// run of each case.
std::map<std::string, DzBench::PairedRounds>& lengthRounds()
{
    static std::map<std::string, DzBench::PairedRounds> rounds;
    return rounds;
}

// Series k of both lengths, the long ones first.
const QuotationDataPtr& seriesAt(std::size_t k)
{
    return k < kLongSeries ? longSeries()[k] : shortSeries()[k - kLongSeries];
}

std::size_t seriesCount()
{
    return kLongSeries + shortSeries().size();
}

// The work over the next long series and over each series of the next set of short ones, in turns
// on the thread's clock, a round an iteration: `over(k)` does it over seriesAt(k).
template <typename Over>
void runLengthsInTurns(benchmark::State& state, const std::string& name, Over&& over)
{
    DzBench::timeSetsInTurns(
        state, lengthRounds()[name], kLongSeries, kShortPerSet, [&](std::size_t k) { over(k); },
        [&](std::size_t k) { over(kLongSeries + k); });
    state.SetItemsProcessed(state.iterations() * kLarge);
}

void runKey(benchmark::State& state, const std::string& key)
{
    const auto factory = IndicatorFactory::instance();
    // The indicator over each series, released just before it is created again. Each is created
    // once before the timed rounds: the process's heap then holds what a creation needs, and the
    // first timed one of a million bars does not pay the one-off faults of fresh pages (ten times
    // the creation itself), which over 10,000 bars are shared by hundreds of creations.
    std::vector<IndicatorPtr> held(seriesCount());
    for (std::size_t k = 0; k < held.size(); ++k)
        held[k] = factory->createIndicator(key, seriesAt(k));
    runLengthsInTurns(state, "Key:" + key, [&](std::size_t k) {
        held[k].reset();
        held[k] = factory->createIndicator(key, seriesAt(k));
        benchmark::DoNotOptimize(lastValue(held[k]));
    });
}

// The whole registry, as the indicator search creates it for one instrument.
void runAllKeys(benchmark::State& state)
{
    const auto factory = IndicatorFactory::instance();
    const std::vector<std::string> keys = factory->getIndicatorList();
    // One untimed pass first, for the same reason as in runKey.
    for (const std::string& key : keys)
        benchmark::DoNotOptimize(lastValue(factory->createIndicator(key, longSeries().front())));
    runLengthsInTurns(state, "AllKeys", [&](std::size_t k) {
        for (const std::string& key : keys)
            benchmark::DoNotOptimize(lastValue(factory->createIndicator(key, seriesAt(k))));
    });
}

void runBare(benchmark::State& state)
{
    const int period = 14;
    const float alpha = 2.0f / (period + 1);
    // The two outputs over each series.
    std::vector<std::vector<float>> smas;
    std::vector<std::vector<float>> emas;
    for (std::size_t k = 0; k < seriesCount(); ++k) {
        smas.emplace_back(seriesAt(k)->size());
        emas.emplace_back(seriesAt(k)->size());
    }
    runLengthsInTurns(state, "Bare", [&](std::size_t k) {
        const float* values = &seriesAt(k)->getCloseSeries()->at(0);
        const int bars = seriesAt(k)->size();
        std::vector<float>& sma = smas[k];
        std::vector<float>& ema = emas[k];
        for (int i = 0; i + period <= bars; ++i) {
            float sum = 0;
            for (int j = 0; j < period; ++j)
                sum += values[i + j];
            sma[i] = sum / period;
        }
        ema[0] = sma[0];
        for (int i = 1; i + period <= bars; ++i)
            ema[i] = values[i + period - 1] * alpha + ema[i - 1] * (1 - alpha);
        benchmark::DoNotOptimize(sma.data());
        benchmark::DoNotOptimize(ema.data());
        benchmark::ClobberMemory();
    });
}

// Kept out of line so that callgrind can count exactly this.
__attribute__((noinline)) float computeAllIndicatorsOnce(const QuotationDataPtr& data,
                                                         const std::vector<std::string>& keys)
{
    float sum = 0.0f;
    for (const std::string& key : keys)
        sum += lastValue(IndicatorFactory::instance()->createIndicator(key, data));
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]).rfind("--once=", 0) == 0) {
        const int bars = std::stoi(std::string(argv[1]).substr(7));
        const QuotationDataPtr data = quotations(bars);
        const std::vector<std::string> keys = IndicatorFactory::instance()->getIndicatorList();
        // First use of each indicator (statics, registrations) outside the counted call.
        for (const std::string& key : keys)
            lastValue(IndicatorFactory::instance()->createIndicator(key, quotations(64)));
        std::printf("%zu indicators over %d bars: %g\n", keys.size(), bars, computeAllIndicatorsOnce(data, keys));
        return 0;
    }
    const int repetitions = DzBench::repetitionsOr(argc, argv, 5);
    benchmark::RegisterBenchmark("Bare", runBare)->Arg(kLarge)->Iterations(kRounds)->Repetitions(repetitions);
    benchmark::RegisterBenchmark("AllKeys", runAllKeys)->Arg(kLarge)->Iterations(kRounds)->Repetitions(repetitions);
    const std::vector<std::string> keys = IndicatorFactory::instance()->getIndicatorList();
    for (const std::string& key : keys)
        benchmark::RegisterBenchmark(("Key:" + key).c_str(), [key](benchmark::State& state) { runKey(state, key); })
            ->Arg(kLarge)
            ->Iterations(kRounds)
            ->Repetitions(repetitions);
    // Processor time: on a shared machine the wall clock measures the other jobs too.
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;

    std::vector<std::string> judged{"AllKeys"};
    for (const std::string& key : keys)
        judged.push_back("Key:" + key);
    std::vector<std::string> names{"Bare"};
    names.insert(names.end(), judged.begin(), judged.end());
    std::printf("\nindicators over 1,000,000 bars (long) and 100 x 10,000 bars (short), in turns");
    DzBench::lengthsTable(lengthRounds(), names, "Bare", kLarge);
    // The bare loop is the machine's own growth, printed beside the indicators but not judged.
    DzBench::largestRoundsVerdictLine("largest ns/bar 1M / 10k", lengthRounds(), judged, kGrowthLimit);
    return DzBench::Verdicts::all().exitStatus();
}
