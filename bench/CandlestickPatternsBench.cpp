// The eight candlestick detectors over a million bars, as the chart runs them, beside a bare loop
// that makes the same comparisons on the raw price arrays. The two take turns, one of each a turn,
// the one that goes first changing every turn, on the processor clock, and the verdict is the
// median of the turns' own ratios. Exits with 1 when the detectors take 1.08 times the bare loop
// or more (they measure 0.96-0.98, quiet and busy; a fifth slower would measure 1.15 quiet), or
// when the two find a different number of matches.

#include "controller/candlesticks_patterns/DarkCloudCoverPattern.h"
#include "controller/candlesticks_patterns/EngulfingBearishPattern.h"
#include "controller/candlesticks_patterns/EngulfingBullishPattern.h"
#include "controller/candlesticks_patterns/EveningStarPattern.h"
#include "controller/candlesticks_patterns/HammerPattern.h"
#include "controller/candlesticks_patterns/MorningStarPattern.h"
#include "controller/candlesticks_patterns/PiercingPattern.h"
#include "controller/candlesticks_patterns/ShootingStarPattern.h"
#include "support/BenchSupport.h"
#include "support/SeriesQuotations.h"

#include <cstdio>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::CandlesticksPatterns;

namespace {

const int kBars = 1000000;

// The number of matches each side found in its last round; -1 before it ran.
long detectorMatches = -1;
long bareMatches = -1;

std::shared_ptr<DzBench::SeriesQuotations> quotations()
{
    static const auto series = std::make_shared<DzBench::SeriesQuotations>(kBars);
    return series;
}

std::vector<PatternPtr> chartPatterns()
{
    return {std::make_shared<MorningStarPattern>(),      std::make_shared<EveningStarPattern>(),
            std::make_shared<EngulfingBearishPattern>(), std::make_shared<EngulfingBullishPattern>(),
            std::make_shared<PiercingPattern>(),         std::make_shared<DarkCloudCoverPattern>(),
            std::make_shared<HammerPattern>(),           std::make_shared<ShootingStarPattern>()};
}

struct Raw
{
    const float *o, *h, *l, *c;
    double top(int i) const { return c[i] > o[i] ? c[i] : o[i]; }
    double bottom(int i) const { return c[i] < o[i] ? c[i] : o[i]; }
    float range(int i) const { return h[i] - l[i]; }
    float body(int i) const { return static_cast<float>(top(i) - bottom(i)); }
    bool longBody(int i) const { return body(i) > 0.7 * range(i); }
};

// The same rules written straight over the arrays, with the same non-overlapping walk.
template <class Rule>
unsigned bareScan(int n, int bars, Rule rule)
{
    unsigned found = 0;
    for (int i = 0; i + bars <= n;) {
        if (rule(i)) {
            ++found;
            i += bars;
        } else {
            ++i;
        }
    }
    return found;
}

// The matches of the same rules over the arrays of the series.
unsigned bareComparisons(const DzBench::SeriesQuotations& series)
{
    const Raw r{&series.getOpenSeries()->at(0), &series.getHighSeries()->at(0), &series.getLowSeries()->at(0),
                &series.getCloseSeries()->at(0)};
    const int n = series.size();
    unsigned found = 0;
    found += bareScan(n, 3, [&](int i) {
        return r.longBody(i) && r.c[i] < r.o[i] && r.body(i + 1) < 0.3 * r.body(i) && r.top(i + 1) < r.bottom(i)
            && r.c[i + 2] > r.o[i + 2] && r.bottom(i + 2) < r.bottom(i)
            && r.top(i + 2) > (r.top(i) + r.bottom(i)) * 0.5;
    });
    found += bareScan(n, 3, [&](int i) {
        return r.longBody(i) && r.c[i] > r.o[i] && r.body(i + 1) < 0.3 * r.body(i) && r.bottom(i + 1) > r.top(i)
            && r.o[i + 2] > r.c[i + 2] && r.top(i + 2) > r.top(i) && r.bottom(i + 2) < (r.top(i) + r.bottom(i)) * 0.5;
    });
    found += bareScan(n, 2, [&](int i) {
        return r.longBody(i) && r.c[i] > r.o[i] && r.c[i + 1] < r.o[i + 1] && r.top(i + 1) > r.top(i)
            && r.bottom(i + 1) < r.bottom(i);
    });
    found += bareScan(n, 2, [&](int i) {
        return r.longBody(i) && r.c[i] < r.o[i] && r.c[i + 1] > r.o[i + 1] && r.top(i + 1) > r.top(i)
            && r.bottom(i + 1) < r.bottom(i);
    });
    found += bareScan(n, 2, [&](int i) {
        return r.longBody(i) && r.c[i] < r.o[i] && r.c[i + 1] > r.o[i + 1] && r.o[i + 1] < r.l[i]
            && r.c[i + 1] > (r.top(i) + r.bottom(i)) * 0.5 && r.top(i + 1) < r.top(i);
    });
    found += bareScan(n, 2, [&](int i) {
        return r.longBody(i) && r.c[i] > r.o[i] && r.o[i + 1] > r.c[i + 1] && r.o[i + 1] > r.h[i]
            && r.c[i + 1] < (r.top(i) + r.bottom(i)) * 0.5 && r.bottom(i + 1) > r.bottom(i);
    });
    found += bareScan(n, 1, [&](int i) {
        return r.h[i] - r.top(i) < 0.05 * r.range(i) && r.range(i) >= 3.0 * r.body(i) && r.body(i) > 0.05 * r.range(i);
    });
    found += bareScan(n, 1, [&](int i) {
        return r.bottom(i) - r.l[i] < 0.05 * r.range(i) && r.range(i) >= 3.0 * r.body(i)
            && r.body(i) > 0.05 * r.range(i);
    });
    return found;
}

DzBench::PairedRounds& scanRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// The detectors and the bare comparisons over the same series, one of each a turn, on the
// processor clock.
void BM_PatternsInTurns(benchmark::State& state)
{
    const QuotationDataPtr series = quotations();
    const auto patterns = chartPatterns();
    DzBench::timeInTurns(
        state, scanRounds(),
        [&] {
            const auto result = findCandlestickPatterns(series, patterns);
            benchmark::DoNotOptimize(result->size());
            detectorMatches = result->size();
        },
        [&] {
            bareMatches = bareComparisons(*quotations());
            benchmark::DoNotOptimize(bareMatches);
        });
}
BENCHMARK(BM_PatternsInTurns)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\n%d bars, eight patterns: %ld matches by the detectors, %ld by the bare comparisons\n", kBars,
                detectorMatches, bareMatches);
    std::printf("  processor time, medians of %zu turns: detectors %.3f ms, bare comparisons %.3f ms\n",
                scanRounds().size(), scanRounds().itemMedianMs(), scanRounds().baseMedianMs());
    DzBench::roundsVerdictLine("detectors / bare comparisons, median of turns", scanRounds(), 1.08);
    // A detector that finds other bars than the comparisons is wrong, however fast.
    if (detectorMatches != bareMatches)
        return 1;
    return DzBench::Verdicts::all().exitStatus();
}
