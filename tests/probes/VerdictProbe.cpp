// A benchmark written as the program's own are, small enough for the tests: a bare side and a
// measured side, each reporting a time of its own telling (manual time, so no run depends on the
// machine's speed), judged by ratioSummary, limit 2x, and the exit status taken from the verdicts.
// Options before Google Benchmark's own:
//   --measured-fails      the measured side stops with an error, as a benchmark whose program
//                         did not start does
//   --measured-ms=<ms>    the measured side's time per iteration (1 by default; the bare side 1)
//   --paired              the two sides in rounds, one run of each a round (as many rounds as
//                         --benchmark_repetitions says, three without it), judged by the median
//                         of the rounds' own ratios, as the program's benchmarks on a shared
//                         machine are
//   --measured-fails-round=<n>  with --paired, the measured side stops with an error in round n
//                         (counted from 1) only

#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

bool measuredFails = false;
double measuredMs = 1.0;
bool paired = false;
int measuredFailsRound = 0;
int measuredRound = 0;

void BM_Bare(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(0.001);
}

void BM_Measured(benchmark::State& state)
{
    ++measuredRound;
    for (auto _ : state) {
        if (measuredFails || measuredRound == measuredFailsRound) {
            state.SkipWithError("the measured side did not start");
            break;
        }
        state.SetIterationTime(measuredMs / 1000.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> arguments{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--measured-fails")
            measuredFails = true;
        else if (argument.rfind("--measured-ms=", 0) == 0)
            measuredMs = std::stod(argument.substr(std::strlen("--measured-ms=")));
        else if (argument == "--paired")
            paired = true;
        else if (argument.rfind("--measured-fails-round=", 0) == 0)
            measuredFailsRound = std::stoi(argument.substr(std::strlen("--measured-fails-round=")));
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    if (paired) {
        const int rounds = DzBench::repetitionsOr(count, arguments.data(), 3);
        for (int round = 0; round < rounds; ++round) {
            benchmark::RegisterBenchmark("BM_Measured", BM_Measured)->UseManualTime()->Iterations(3)->Repetitions(1);
            benchmark::RegisterBenchmark("BM_Bare", BM_Bare)->UseManualTime()->Iterations(3)->Repetitions(1);
        }
        DzBench::RatioReporter reporter;
        if (!DzBench::runBenchmarks(count, arguments.data(), reporter))
            return 1;
        DzBench::verdictLine("measured / bare, median of rounds",
                             reporter.pairedRatio("BM_Measured/manual_time", "BM_Bare/manual_time"), 2.0, "x");
        return DzBench::Verdicts::all().exitStatus();
    }
    benchmark::RegisterBenchmark("BM_Bare", BM_Bare)->UseManualTime()->Iterations(3);
    benchmark::RegisterBenchmark("BM_Measured", BM_Measured)->UseManualTime()->Iterations(3);
    DzBench::RatioReporter reporter;
    if (!DzBench::runBenchmarks(count, arguments.data(), reporter))
        return 1;
    DzBench::ratioSummary(reporter, "manual time",
                          {{"measured", "BM_Measured/manual_time"}, {"bare", "BM_Bare/manual_time"}}, "measured / bare",
                          2.0);
    return DzBench::Verdicts::all().exitStatus();
}
