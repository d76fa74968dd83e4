// A benchmark written as the program's own are, small enough for the tests: a bare side and a
// measured side, each reporting a time of its own telling (manual time, so no run depends on the
// machine's speed), judged by ratioSummary, limit 2x, and the exit status taken from the verdicts.
// Options before Google Benchmark's own:
//   --measured-fails      the measured side stops with an error, as a benchmark whose program
//                         did not start does
//   --measured-ms=<ms>    the measured side's time per iteration (1 by default; the bare side 1)

#include "bench/support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

bool measuredFails = false;
double measuredMs = 1.0;

void BM_Bare(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(0.001);
}

void BM_Measured(benchmark::State& state)
{
    for (auto _ : state) {
        if (measuredFails) {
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
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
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
