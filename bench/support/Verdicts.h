#pragma once

// The verdicts of a benchmark and its exit status, shared by every benchmark's reporter and
// summary. Header only (see BenchSupport.h).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace DzBench {

// What decides a benchmark's exit status, gathered from its first run to its last verdict: every run
// that failed (Google Benchmark's "ERROR OCCURRED") and every verdict, within its limit, over it or
// not judged for want of a side to compare. A benchmark that measured nothing must not pass.
class Verdicts
{
public:
    static Verdicts& all()
    {
        static Verdicts verdicts;
        return verdicts;
    }

    void runFailed(const std::string& name)
    {
        ++_FailedRuns;
        _FailedNames.push_back(name);
    }
    void within() { ++_Within; }
    void over() { ++_Over; }
    void notJudged() { ++_NotJudged; }

    int failedRuns() const { return _FailedRuns; }
    int overCount() const { return _Over; }
    int notJudgedCount() const { return _NotJudged; }

    // The closing line and the status main returns: 0 only when every run ran, at least one verdict
    // was given (unless the benchmark only shows its figures: withVerdicts false) and every verdict
    // is within its limit.
    int exitStatus(bool withVerdicts = true) const
    {
        const bool passed = _FailedRuns == 0 && _Over == 0 && _NotJudged == 0 && (_Within > 0 || !withVerdicts);
        std::printf("\nverdicts: %d within, %d over the limit, %d not judged; %d failed runs%s -> %s\n", _Within, _Over,
                    _NotJudged, _FailedRuns, failedRunList().c_str(), passed ? "passed" : "failed");
        return passed ? 0 : 1;
    }

private:
    std::string failedRunList() const
    {
        std::string list;
        for (const std::string& name : _FailedNames)
            list += (list.empty() ? " (" : ", ") + name;
        return list.empty() ? list : list + ")";
    }

    int _Within = 0;
    int _Over = 0;
    int _NotJudged = 0;
    int _FailedRuns = 0;
    std::vector<std::string> _FailedNames;
};

// Whether a run the reporter receives did not measure what it was meant to: it stopped with an
// error, or it came back without a single iteration. Counted as a failed run.
inline bool failedRun(const benchmark::BenchmarkReporter::Run& run)
{
    const bool failed =
        run.error_occurred || (run.run_type == benchmark::BenchmarkReporter::Run::RT_Iteration && run.iterations == 0);
    if (failed)
        Verdicts::all().runFailed(run.benchmark_name());
    return failed;
}

// One verdict line of a benchmark's summary: the value against its limit, "ok" below it, "OVER"
// at or above it, "not judged" when there is no value (not a number: a side did not run). Every
// verdict counts towards the exit status (Verdicts). Returns whether it was within.
inline bool verdictLine(const char* what, double value, double limit, const char* unit)
{
    if (!std::isfinite(value)) {
        std::printf("  %-52s %10s%s (limit %.3g%s) not judged\n", what, "-", unit, limit, unit);
        Verdicts::all().notJudged();
        return false;
    }
    const bool ok = value < limit;
    std::printf("  %-52s %10.3f%s (limit %.3g%s) %s\n", what, value, unit, limit, unit, ok ? "ok" : "OVER");
    if (ok)
        Verdicts::all().within();
    else
        Verdicts::all().over();
    return ok;
}

inline bool verdictLine(const std::string& what, double value, double limit, const char* unit)
{
    return verdictLine(what.c_str(), value, limit, unit);
}

// a / b where both were measured (above 0), else not a number: a verdict on it is not judged.
inline double measuredRatio(double a, double b)
{
    return a > 0 && b > 0 ? a / b : std::nan("");
}

} // namespace DzBench
