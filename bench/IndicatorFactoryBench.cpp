// Cost per bar of every indicator of the factory, created by key with its defaults (creation
// computes it) over 10,000, 100,000 and 1,000,000 bars. The work per bar must not grow with the
// series: the time per bar at 1,000,000 is printed as a ratio to that at 10,000, each the median of
// the indicator's runs, and the largest of these ratios is judged, limit 1.15 (0.98 to 1.05 in five
// runs at a load of 1 and 0.97 to 1.02 in three at 8, where an indicator a fifth slower at a
// million bars shows 1.2); an indicator without all three lengths leaves it not judged. The
// fastest runs were judged before, and one fast run of the shortest length decided them: the bare
// loop's fastest 10,000-bar run took 51 us against 57 to 65 us for its others, and its growth of
// 1.15 failed a run at a load of 8. The bare loop is printed beside the indicators, not judged. The
// process keeps the memory it frees, as the program does, so a created indicator's arrays are not
// fresh pages from the system each time.
// Each length takes its turn over as many different series as make up 1,000,000 bars (100 of
// 10,000 bars, 10 of 100,000), each with the indicator last created over it still held, as the
// indicator search leaves them: a series of 10,000 bars created over again and again would stay
// in the processor's caches, outputs included, and its moves would be learnt by the branch
// predictor, which no series of a million bars can be. A bare loop that takes the magnitude of
// each value of one array ran 2.0 times as long per bar at 1,000,000 bars as at 10,000 that way,
// whatever it was written with: the memory, not the code. The repetitions of all lengths and
// keys run in a shuffled order, so that the lengths meet the same moments of a shared machine
// (see lengthsInTurn).
// A bare float-array pass (a 14-bar moving average and an exponential average, what a typical
// indicator does per bar) is the baseline for the cost of the indicator layer itself.
//
// Times on a shared machine wander; instructions do not. "--once=<bars>" creates every indicator
// once over that many bars (after building the quotations) and exits, for counting under callgrind:
//   valgrind --tool=callgrind --toggle-collect='*computeAllIndicatorsOnce*' bench_IndicatorFactoryBench --once=10000
// The instructions collected divided by the bars, at 10,000 and at 1,000,000, is the fairest
// measure of linear cost.

#include "bench/support/PerBarReporter.h"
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
const int kMiddle = 100000;
const int kLarge = 1000000;

using DzBench::quotations;

float lastValue(const IndicatorPtr& indicator)
{
    if (indicator->size() > 0)
        return indicator->at(indicator->size() - 1);
    const DataSourcePtr histogram = indicator->getHistogramData();
    return histogram && histogram->size() > 0 ? histogram->at(histogram->size() - 1) : 0.0f;
}

const std::vector<QuotationDataPtr>& quotationsInTurn(int bars)
{
    return DzBench::quotationsInTurn(bars, kLarge);
}

void runKey(benchmark::State& state, const std::string& key)
{
    const int bars = static_cast<int>(state.range(0));
    const std::vector<QuotationDataPtr>& series = quotationsInTurn(bars);
    const auto factory = IndicatorFactory::instance();
    // The indicator over each series, released just before it is created again. Each is created
    // once before the timed loop: the process's heap then holds what a creation needs, and the
    // first timed one of a million bars does not pay the one-off faults of fresh pages (ten times
    // the creation itself), which over 10,000 bars are shared by hundreds of creations.
    std::vector<IndicatorPtr> held(series.size());
    for (std::size_t k = 0; k < series.size(); ++k)
        held[k] = factory->createIndicator(key, series[k]);
    std::size_t next = 0;
    for (auto _ : state) {
        held[next].reset();
        held[next] = factory->createIndicator(key, series[next]);
        benchmark::DoNotOptimize(lastValue(held[next]));
        next = next + 1 < series.size() ? next + 1 : 0;
    }
    state.SetItemsProcessed(state.iterations() * bars);
}

// The whole registry, as the indicator search creates it for one instrument.
void runAllKeys(benchmark::State& state)
{
    const int bars = static_cast<int>(state.range(0));
    const std::vector<QuotationDataPtr>& series = quotationsInTurn(bars);
    const auto factory = IndicatorFactory::instance();
    const std::vector<std::string> keys = factory->getIndicatorList();
    // One untimed round first, for the same reason as in runKey.
    for (const std::string& key : keys)
        benchmark::DoNotOptimize(lastValue(factory->createIndicator(key, series[0])));
    std::size_t next = 0;
    for (auto _ : state) {
        for (const std::string& key : keys)
            benchmark::DoNotOptimize(lastValue(factory->createIndicator(key, series[next])));
        next = next + 1 < series.size() ? next + 1 : 0;
    }
    state.SetItemsProcessed(state.iterations() * bars);
}

void runBare(benchmark::State& state)
{
    const int bars = static_cast<int>(state.range(0));
    const std::vector<QuotationDataPtr>& series = quotationsInTurn(bars);
    const int period = 14;
    const float alpha = 2.0f / (period + 1);
    // The two outputs over each series.
    std::vector<std::vector<float>> smas(series.size(), std::vector<float>(bars));
    std::vector<std::vector<float>> emas(series.size(), std::vector<float>(bars));
    std::size_t next = 0;
    for (auto _ : state) {
        const float* values = &series[next]->getCloseSeries()->at(0);
        std::vector<float>& sma = smas[next];
        std::vector<float>& ema = emas[next];
        next = next + 1 < series.size() ? next + 1 : 0;
        for (int i = 0; i + period <= bars; ++i) {
            float sum = 0;
            for (int k = 0; k < period; ++k)
                sum += values[i + k];
            sma[i] = sum / period;
        }
        ema[0] = sma[0];
        for (int i = 1; i + period <= bars; ++i)
            ema[i] = values[i + period - 1] * alpha + ema[i - 1] * (1 - alpha);
        benchmark::DoNotOptimize(sma.data());
        benchmark::DoNotOptimize(ema.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * bars);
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
    benchmark::RegisterBenchmark("Bare", runBare)->Arg(kSmall)->Arg(kMiddle)->Arg(kLarge)->MinTime(0.1)->Repetitions(repetitions);
    benchmark::RegisterBenchmark("AllKeys", runAllKeys)->Arg(kSmall)->Arg(kMiddle)->Arg(kLarge)->MinTime(0.2)->Repetitions(repetitions);
    const std::vector<std::string> keys = IndicatorFactory::instance()->getIndicatorList();
    for (const std::string& key : keys)
        benchmark::RegisterBenchmark(("Key:" + key).c_str(), [key](benchmark::State& state) { runKey(state, key); })
            ->Arg(kSmall)
            ->Arg(kMiddle)
            ->Arg(kLarge)
            ->MinTime(0.05)
            ->Repetitions(repetitions);
    std::vector<char*> arguments = DzBench::lengthsInTurn(argc, argv);
    int argumentCount = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&argumentCount, arguments.data());
    // Processor time: on a shared machine the wall clock measures the other jobs too.
    DzBench::PerBarReporter reporter(DzBench::PerBarReporter::ProcessorTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double bare = reporter.perBar["Bare"][kLarge];
    std::printf("\n%-16s %11s %11s %11s %10s %9s\n", "indicator", "ns/bar 10k", "ns/bar 100k", "ns/bar 1M",
                "1M / 10k", "vs bare");
    std::vector<std::string> names{"Bare", "AllKeys"};
    for (const std::string& key : keys)
        names.push_back("Key:" + key);
    double largest = 0.0;
    std::string largestName = "-";
    std::vector<std::string> unmeasured;
    for (const std::string& name : names) {
        const std::map<int, double>& times = reporter.perBar[name];
        if (!times.count(kSmall) || !times.count(kMiddle) || !times.count(kLarge)) {
            unmeasured.push_back(name);
            continue;
        }
        const double large = times.at(kLarge);
        const double ratio = large / times.at(kSmall);
        // The bare loop is the machine's own growth, printed beside the indicators but not judged.
        if (name != "Bare" && ratio > largest) {
            largest = ratio;
            largestName = name;
        }
        std::printf("%-16s %11.2f %11.2f %11.2f %10.2f %9.1f\n", name.c_str(), times.at(kSmall), times.at(kMiddle),
                    large, ratio, DzBench::measuredRatio(large, bare));
    }
    for (const std::string& name : unmeasured)
        std::printf("%-16s not measured at every length\n", name.c_str());
    DzBench::verdictLine("largest ns/bar 1M / 10k (" + largestName + ")", unmeasured.empty() ? largest : std::nan(""),
                         1.15, "x");
    return DzBench::Verdicts::all().exitStatus();
}
