#pragma once

// The reporter of the indicator benchmarks, which register each case as "Name/bars" and compare
// the time per bar across series lengths. Header only (see BenchSupport.h).

#include "bench/support/Verdicts.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace DzBench {

// Shows the runs as the console reporter does and keeps the median time per bar, in nanoseconds,
// of each name and bar count over the repetitions, so that one slow or fast sample on a shared
// machine decides nothing.
class PerBarReporter : public benchmark::ConsoleReporter
{
public:
    enum Measure { ProcessorTime, WallTime };

    explicit PerBarReporter(Measure measure) : _Measure(measure) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With --benchmark_report_aggregates_only only the aggregates come: their median
            // stands for the repetitions.
            const bool repetition = run.run_type == Run::RT_Iteration;
            if (failedRun(run) || (!repetition && run.aggregate_name != "median"))
                continue;
            const std::string name = run.benchmark_name();
            // "Name/bars" followed by options such as "/min_time:0.200".
            const std::size_t slash = name.find('/');
            const int bars = std::stoi(name.substr(slash + 1));
            const double time = _Measure == ProcessorTime ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            const double seconds = time / benchmark::GetTimeUnitMultiplier(run.time_unit);
            std::vector<double>& samples = _Samples[name.substr(0, slash)][bars];
            if (!repetition) {
                if (samples.empty())
                    perBar[name.substr(0, slash)][bars] = seconds * 1e9 / bars;
                continue;
            }
            samples.push_back(seconds * 1e9 / bars);
            perBar[name.substr(0, slash)][bars] = median(samples);
        }
    }

    std::map<std::string, std::map<int, double>> perBar;

private:
    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    }

    Measure _Measure;
    std::map<std::string, std::map<int, std::vector<double>>> _Samples;
};

// The repetitions the command line gives (--benchmark_repetitions=N), or the benchmark's own
// default when it gives none: a count set on a benchmark overrides the command line's, so a
// benchmark that wants a default of its own sets this one.
inline int repetitionsOr(int argc, char** argv, int fallback)
{
    const std::string flag = "--benchmark_repetitions=";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(flag, 0) == 0) {
            try {
                const int given = std::stoi(argument.substr(flag.size()));
                if (given > 0)
                    return given;
            } catch (const std::exception&) {
            }
        }
    }
    return fallback;
}

// The command line, to hand to benchmark::Initialize, with the repetitions of all the cases run in
// a shuffled order (Google Benchmark's random interleaving) unless it chooses the order itself.
// Run one case after another, all repetitions of the short series came in other seconds than
// those of the long one: a processor that a shared machine slows down for a while (the same
// short run took 19 us on one and 26 us on another of this machine's processors, the same
// minute) then made the ratio of two lengths, not the code. In turns, each length meets the same
// mix of fast and slow moments. argv[argc] stays a null pointer, as in main.
inline std::vector<char*> lengthsInTurn(int argc, char** argv)
{
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    const std::string flag = "--benchmark_enable_random_interleaving";
    std::vector<char*> arguments(argv, argv + argc);
    const bool chosen = std::any_of(arguments.begin(), arguments.end(),
                                    [&flag](const char* argument) { return std::string(argument).rfind(flag, 0) == 0; });
    if (!chosen)
        arguments.push_back(interleaved);
    arguments.push_back(nullptr);
    return arguments;
}

} // namespace DzBench
