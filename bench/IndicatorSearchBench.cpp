// The indicator search over 1,000 shares x 5,000 daily bars (MACD, two groups of conditions),
// beside the bare cost of what it cannot avoid: loading the same series through the program's
// loader, preparing them and computing the same indicator with the same parameters. Each run
// starts on a newly opened server, so every series is a first load in both. The two run in rounds
// (nine, or more if --benchmark_repetitions says so), one run of each a round in an order that
// changes every round, in processor time; the verdict is the median of the rounds' own ratios,
// below 1.22x: the search measures 1.07-1.13 of the bare cost, quiet and busy, its rounds between
// 0.85 and 1.3; a search a fifth slower measures 1.29 quiet. Exits with 1 over the limit, when a
// round is missing or a run failed.

#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"
#include "bench/support/ShareEodDatabase.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "controller/search/IndicatorSearchRun.h"
#include "controller/search/SearchJob.h"
#include "model/DataTable.h"
#include "model/QuotationData.h"
#include "model/indicators/Indicator.h"
#include "model/indicators/IndicatorFactory.h"

#include <benchmark/benchmark.h>
#include <boost/date_time/gregorian/gregorian.hpp>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

using namespace Dazorez;
using namespace Dazorez::Search;
using IndicatorSearch::QueryParam;

namespace {

constexpr int kInstruments = 1000;
constexpr int kBars = 5000;
const char* const kIndicator = "MACD";
const int kParams[3] = {12, 26, 9};
const double kLimit = 1.22;

// Waves of a few weeks and a few months, shifted per share, so that MACD crosses its signal
// line every few weeks on every share.
const DzBench::ShareEodDatabase& database()
{
    static const DzBench::ShareEodDatabase file(kInstruments, kBars, [](int share, int bar) {
        return 50.0 + 8.0 * std::sin(bar / 23.0 + share) + 3.0 * std::sin(bar / 6.1 + 2.0 * share) + share * 0.01;
    });
    return file;
}

// MACD under its signal line on three bars in a row, then over it with a positive histogram on
// two: the line turning up through its signal, within 2013.
IndicatorSearchRequest request()
{
    IndicatorSearchRequest r;
    r.market = "Akcje";
    r.subfilterText = "Notowane";
    r.interval = QuotationData::Daily;
    r.indicator = kIndicator;
    for (int k = 0; k < 3; ++k)
        r.params[k] = std::to_string(kParams[k]);
    r.from = boost::gregorian::date(2013, 1, 2);
    r.to = boost::gregorian::date(2013, 12, 31);
    r.group1 = {ConditionRow{QueryParam::Value, QueryParam::Less, QueryParam::Signal, ""}};
    r.group1Repetitions = "3";
    r.group2 = {ConditionRow{QueryParam::Value, QueryParam::Greater, QueryParam::Signal, ""},
                ConditionRow{QueryParam::Histogram, QueryParam::Greater, QueryParam::Constant, "0"}};
    r.group2Repetitions = "2";
    return r;
}

class QuietReporter : public SearchReporter
{
public:
    void error(const std::string& text) override { failures += text; }
    void progress(int current, int) override { evaluated = current; }
    void failure(const std::string& text) override { failures += text; }

    std::string failures;
    int evaluated = 0;
};

void BM_IndicatorSearch(benchmark::State& state)
{
    const IndicatorSearchRequest search = request();
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<QuotationDataServer> server = database().openServer();
        SearchState result;
        QuietReporter reporter;
        state.ResumeTiming();
        runIndicatorSearch(search, *server, result, reporter);
        state.PauseTiming();
        if (!reporter.failures.empty() || reporter.evaluated != kInstruments)
            state.SkipWithError(("search failed: " + reporter.failures).c_str());
        else if (!result.resultTable || result.resultTable->size() == 0)
            state.SkipWithError("no share qualified: the search would skip its range checks");
        state.ResumeTiming();
    }
}

// Every share's series loaded, prepared and its indicator computed, one after another.
void loadAndCompute(QuotationDataServer& server)
{
    const auto factory = IndicatorFactory::instance();
    for (int i = 1; i <= kInstruments; ++i) {
        const QuotationDataPtr series = server.getShareQuotationData(DzBench::shareName(i), DzBench::shareTicker(i),
                                                                     false, QuotationData::Daily);
        series->prepare();
        const IndicatorPtr indicator = factory->createIndicator(kIndicator, series);
        for (int k = 0; k < 3; ++k)
            indicator->setParam(k, IndicatorParam(static_cast<float>(kParams[k])));
        benchmark::DoNotOptimize(indicator->at(indicator->size() - 1));
    }
}

void BM_LoadAndCompute(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<QuotationDataServer> server = database().openServer();
        state.ResumeTiming();
        loadAndCompute(*server);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Every run reads the file from the system's cache and finds the process's memory grown, the
    // first one included: the first pass after the file is written takes twice as long.
    loadAndCompute(*database().openServer());
    // In rounds, one run of each a round, first one, then the other, the order changing every
    // round; the verdict is the median of the rounds' own ratios, whose two runs met the same
    // seconds of a shared machine. Nine rounds at least: a round's ratio ranges from 0.85 to 1.3
    // on a busy machine, and the median of fewer rounds can reach the limit by chance.
    const int rounds = std::max(DzBench::repetitionsOr(argc, argv, 9), 9);
    const DzBench::RoundSettings once = [](benchmark::internal::Benchmark* run) {
        run->Unit(benchmark::kMillisecond)->Iterations(1);
    };
    for (int round = 0; round < rounds; ++round) {
        const DzBench::RoundCase search{"BM_IndicatorSearch", BM_IndicatorSearch, once};
        const DzBench::RoundCase bare{"BM_LoadAndCompute", BM_LoadAndCompute, once};
        if (round % 2 == 0)
            DzBench::pairInRounds(1, {search, bare});
        else
            DzBench::pairInRounds(1, {bare, search});
    }

    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\n%d shares x %d daily bars, %s (%d, %d, %d), two groups\n", kInstruments, kBars, kIndicator,
                kParams[0], kParams[1], kParams[2]);
    std::printf("  load, prepare and compute                  %s\n", reporter.describe("BM_LoadAndCompute").c_str());
    std::printf("  indicator search                           %s\n", reporter.describe("BM_IndicatorSearch").c_str());
    DzBench::roundsVerdictLine("indicator search / load and compute, median of rounds",
                               DzBench::pairedRounds(reporter, "BM_IndicatorSearch", "BM_LoadAndCompute"), kLimit);
    return DzBench::Verdicts::all().exitStatus();
}
