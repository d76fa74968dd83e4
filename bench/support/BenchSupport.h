#pragma once

// What the benchmarks that compare the program against bare SQLite share: the reporter that keeps
// every run's time for the ratios printed at the end, and the bare connection and prepared
// statement that the baselines are written with. Header only: bench/*.cpp become executables of
// their own, and this folder is not globbed.

#include "bench/support/Verdicts.h"
#include "utilities/ApplicationOptions.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace DzBench {

// Shows the runs as the console reporter does and keeps every repetition's real time per
// iteration in milliseconds, by the benchmark's name less its run options: "BM_Insert/iterations:3"
// is kept as "BM_Insert", while an argument ("BM_Compression/1250") stays part of the name.
// Ratios and verdicts are taken from the median of the repetitions, so one slow or fast sample on
// a shared machine decides nothing. With --benchmark_report_aggregates_only the single runs never
// reach the reporter: the median and spread are then taken from the aggregates it does receive.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    enum Measure { WallTime, ProcessorTime };

    // Processor time suits single-threaded work on a shared machine, where the wall clock
    // measures the other jobs too.
    explicit RatioReporter(Measure measure = WallTime) : _Measure(measure) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (failedRun(run))
                continue;
            const std::string name = nameWithoutOptions(run.run_name.str());
            const double time = _Measure == ProcessorTime ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            const double ms = time * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration) {
                _Samples[name].push_back(ms);
            } else if (run.aggregate_name == "median") {
                _AggregateMedian[name] = ms;
                _AggregateRepetitions[name] = static_cast<int>(run.repetitions);
            } else if (run.aggregate_name == "stddev") {
                _AggregateDeviation[name] = ms;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Median milliseconds per iteration over the repetitions; 0 for a benchmark that did not run
    // (filtered out or failed).
    double time(const std::string& name) const
    {
        const auto samples = _Samples.find(name);
        if (samples != _Samples.end() && !samples->second.empty())
            return median(samples->second);
        const auto aggregate = _AggregateMedian.find(name);
        return aggregate == _AggregateMedian.end() ? 0.0 : aggregate->second;
    }

    // Standard deviation of the repetitions relative to their median, in percent; 0 for one run.
    double spread(const std::string& name) const
    {
        const double middle = time(name);
        if (middle <= 0.0)
            return 0.0;
        const auto samples = _Samples.find(name);
        if (samples != _Samples.end() && samples->second.size() > 1) {
            const std::vector<double>& v = samples->second;
            double mean = 0.0;
            for (double x : v)
                mean += x;
            mean /= static_cast<double>(v.size());
            double sum = 0.0;
            for (double x : v)
                sum += (x - mean) * (x - mean);
            return std::sqrt(sum / static_cast<double>(v.size() - 1)) / middle * 100.0;
        }
        const auto deviation = _AggregateDeviation.find(name);
        return deviation == _AggregateDeviation.end() ? 0.0 : deviation->second / middle * 100.0;
    }

    int repetitions(const std::string& name) const
    {
        const auto samples = _Samples.find(name);
        if (samples != _Samples.end() && !samples->second.empty())
            return static_cast<int>(samples->second.size());
        const auto aggregate = _AggregateRepetitions.find(name);
        return aggregate == _AggregateRepetitions.end() ? 0 : aggregate->second;
    }

    // time(item) / time(base); not a number when either did not run, which a verdict shows as
    // not judged.
    double ratio(const std::string& item, const std::string& base) const
    {
        const double baseTime = time(base);
        const double itemTime = time(item);
        return baseTime > 0 && itemTime > 0 ? itemTime / baseTime : std::nan("");
    }

    // The fastest repetition of item over the fastest of base: each side's own cost, met at the
    // quietest moment the machine gave it. Not a number when either did not run.
    double fastestRatio(const std::string& item, const std::string& base) const
    {
        const auto items = _Samples.find(item);
        const auto bases = _Samples.find(base);
        if (items == _Samples.end() || bases == _Samples.end() || items->second.empty() || bases->second.empty())
            return std::nan("");
        const double itemTime = *std::min_element(items->second.begin(), items->second.end());
        const double baseTime = *std::min_element(bases->second.begin(), bases->second.end());
        return baseTime > 0 && itemTime > 0 ? itemTime / baseTime : std::nan("");
    }

    // The median of the rounds' own ratios, item over base, for two benchmarks that ran one right
    // after the other in each round (their repetitions kept in the order they ran): on a shared
    // machine the two runs of a round met the same seconds. Not a number when either did not run,
    // a round of either is missing or a round's base took no time.
    double pairedRatio(const std::string& item, const std::string& base) const
    {
        const auto items = _Samples.find(item);
        const auto bases = _Samples.find(base);
        if (items == _Samples.end() || bases == _Samples.end() || items->second.empty() ||
            items->second.size() != bases->second.size())
            return std::nan("");
        std::vector<double> ratios;
        for (std::size_t round = 0; round < items->second.size(); ++round) {
            if (bases->second[round] <= 0 || items->second[round] <= 0)
                return std::nan("");
            ratios.push_back(items->second[round] / bases->second[round]);
        }
        return median(ratios);
    }

    // Every repetition's milliseconds in the order they ran; empty for a benchmark that did not run
    // or reported only its aggregates.
    std::vector<double> samples(const std::string& name) const
    {
        const auto found = _Samples.find(name);
        return found == _Samples.end() ? std::vector<double>() : found->second;
    }

    // "12.345 ms (median of 5, spread 3.1%)".
    std::string describe(const std::string& name) const
    {
        char text[128];
        std::snprintf(text, sizeof text, "%.3f ms (median of %d, spread %.1f%%)", time(name), repetitions(name),
                      spread(name));
        return text;
    }

    static std::string nameWithoutOptions(const std::string& name)
    {
        std::string kept;
        std::size_t start = 0;
        while (start <= name.size()) {
            std::size_t end = name.find('/', start);
            if (end == std::string::npos)
                end = name.size();
            const std::string part = name.substr(start, end - start);
            if (start == 0 || part.find(':') == std::string::npos)
                kept += (start == 0 ? "" : "/") + part;
            start = end + 1;
        }
        return kept;
    }

    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    }

private:
    Measure _Measure;
    std::map<std::string, std::vector<double>> _Samples;
    std::map<std::string, double> _AggregateMedian;
    std::map<std::string, double> _AggregateDeviation;
    std::map<std::string, int> _AggregateRepetitions;
};

// A memory figure of a process in KiB, by its name in the kernel's status file ("VmRSS", "VmHWM");
// the process is "self" or a process id. -1 when it cannot be read.
inline long statusKiB(const std::string& process, const std::string& field)
{
    std::ifstream status("/proc/" + process + "/status");
    const std::string key = field + ":";
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::atol(line.c_str() + key.size());
    return -1;
}

// The processor seconds a clock has counted so far, to the nanosecond: by default this whole
// process's, its ended threads included; -1 when the clock cannot be read.
inline double processorSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec time{};
    if (clock_gettime(clock, &time) != 0)
        return -1;
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// The processor seconds of two sides timed in the same rounds, judged by the median of the rounds'
// own ratios: the two sides of a round met the same moments of a shared machine, which the
// medians of each side taken apart need not have.
class PairedRounds
{
public:
    void add(double item, double base)
    {
        _Items.push_back(item);
        _Bases.push_back(base);
    }
    bool empty() const { return _Items.empty(); }
    std::size_t size() const { return _Items.size(); }
    // The seconds of the last round's measured side, for a figure taken right after it in the same
    // round; not a number without a round.
    double lastItem() const { return _Items.empty() ? std::nan("") : _Items.back(); }
    // Not a number without a round.
    double itemMedianMs() const { return _Items.empty() ? std::nan("") : RatioReporter::median(_Items) * 1e3; }
    double baseMedianMs() const { return _Bases.empty() ? std::nan("") : RatioReporter::median(_Bases) * 1e3; }
    // The median of the rounds' item / base; not a number without a round or with a round whose
    // base took no time.
    double ratioMedian() const
    {
        if (_Items.empty())
            return std::nan("");
        std::vector<double> ratios;
        for (std::size_t round = 0; round < _Items.size(); ++round) {
            if (!(_Bases[round] > 0) || !(_Items[round] > 0))
                return std::nan("");
            ratios.push_back(_Items[round] / _Bases[round]);
        }
        return RatioReporter::median(ratios);
    }

    // The rounds' own ratios as a verdict line's second line gives them: "1.613 (median of 25,
    // 1.502-1.788, spread 4.2%)", the spread the standard deviation relative to the median; "-"
    // without a verdict.
    std::string describeRatios() const
    {
        const double middle = ratioMedian();
        if (!std::isfinite(middle))
            return "-";
        double lowest = _Items[0] / _Bases[0];
        double highest = lowest;
        double mean = 0.0;
        for (std::size_t round = 0; round < _Items.size(); ++round) {
            const double ratio = _Items[round] / _Bases[round];
            lowest = std::min(lowest, ratio);
            highest = std::max(highest, ratio);
            mean += ratio;
        }
        mean /= static_cast<double>(_Items.size());
        double sum = 0.0;
        for (std::size_t round = 0; round < _Items.size(); ++round)
            sum += (_Items[round] / _Bases[round] - mean) * (_Items[round] / _Bases[round] - mean);
        const double spread =
            _Items.size() > 1 ? std::sqrt(sum / static_cast<double>(_Items.size() - 1)) / middle * 100.0 : 0.0;
        char text[128];
        std::snprintf(text, sizeof text, "%.3f (median of %zu, %.3f-%.3f, spread %.1f%%)", middle, _Items.size(),
                      lowest, highest, spread);
        return text;
    }

private:
    std::vector<double> _Items;
    std::vector<double> _Bases;
};

// The verdict on the median of the rounds' own ratios, followed by those ratios as
// describeRatios gives them.
inline bool roundsVerdictLine(const std::string& what, const PairedRounds& rounds, double limit)
{
    const bool within = verdictLine(what, rounds.ratioMedian(), limit, "x");
    std::printf("    the rounds' own ratios: %s\n", rounds.describeRatios().c_str());
    return within;
}

// Rounds that compare a series of many bars with as many bars in short series, by name: a line
// each with the time per bar of both sides (medians of the rounds), the median of the rounds' own
// ratios and the long side's time per bar over the baseline's.
inline void lengthsTable(const std::map<std::string, PairedRounds>& rounds, const std::vector<std::string>& names,
                         const std::string& baseline, int bars)
{
    const auto perBar = [bars](double ms) { return ms * 1e6 / bars; };
    const auto found = rounds.find(baseline);
    const double bare = found == rounds.end() ? std::nan("") : perBar(found->second.itemMedianMs());
    std::printf("\n%-20s %12s %12s %10s %9s %8s\n", "", "ns/bar long", "ns/bar short", "ratio", "vs bare", "rounds");
    for (const std::string& name : names) {
        const auto side = rounds.find(name);
        if (side == rounds.end() || side->second.empty()) {
            std::printf("%-20s not measured\n", name.c_str());
            continue;
        }
        const double longPerBar = perBar(side->second.itemMedianMs());
        std::printf("%-20s %12.3f %12.3f %10.3f %9.2f %8zu\n", name.c_str(), longPerBar,
                    perBar(side->second.baseMedianMs()), side->second.ratioMedian(), measuredRatio(longPerBar, bare),
                    side->second.size());
    }
}

// The verdict on the largest of the named rounds' median ratios ("<what> (<name>), median of
// rounds") with that one's own ratios; not judged when one of them has no ratio.
inline bool largestRoundsVerdictLine(const std::string& what, const std::map<std::string, PairedRounds>& rounds,
                                     const std::vector<std::string>& judged, double limit)
{
    const PairedRounds* largest = nullptr;
    std::string largestName = "-";
    bool every = true;
    for (const std::string& name : judged) {
        const auto found = rounds.find(name);
        const double ratio = found == rounds.end() ? std::nan("") : found->second.ratioMedian();
        if (!std::isfinite(ratio)) {
            every = false;
            continue;
        }
        if (!largest || ratio > largest->ratioMedian()) {
            largest = &found->second;
            largestName = name;
        }
    }
    const double measured = every && largest ? largest->ratioMedian() : std::nan("");
    const bool within = verdictLine(what + " (" + largestName + "), median of rounds", measured, limit, "x");
    if (largest)
        std::printf("    the rounds' own ratios: %s\n", largest->describeRatios().c_str());
    return within;
}

// The rounds of two benchmarks that ran one right after the other in each round (see
// RatioReporter::pairedRatio), for their closing figures; no round when their counts differ.
inline PairedRounds pairedRounds(const RatioReporter& reporter, const std::string& item, const std::string& base)
{
    const std::vector<double> items = reporter.samples(item);
    const std::vector<double> bases = reporter.samples(base);
    PairedRounds rounds;
    if (items.size() == bases.size())
        for (std::size_t round = 0; round < items.size(); ++round)
            rounds.add(items[round], bases[round]);
    return rounds;
}

// The processor seconds one call of work takes on the clock; -1 when the clock cannot be read.
template <typename Work>
double processorSecondsOf(clockid_t clock, Work&& work)
{
    const double start = processorSeconds(clock);
    work();
    const double end = processorSeconds(clock);
    return start < 0 || end < 0 ? -1 : end - start;
}

// Two sides timed in turns, round after round: the one that goes first changes every round, so
// that neither always finds the caches as the other left them. Sides of a few milliseconds taken
// in turns meet the same moments of a shared machine, which runs of one side after the other's
// would not. Each side is a function that does its work once and gives the seconds it took.
class Turns
{
public:
    // One round: the measured side's seconds and its baseline's.
    template <typename Item, typename Base>
    std::pair<double, double> take(Item&& item, Base&& base)
    {
        std::pair<double, double> seconds;
        if (_ItemFirst) {
            seconds.first = item();
            seconds.second = base();
        } else {
            seconds.second = base();
            seconds.first = item();
        }
        _ItemFirst = !_ItemFirst;
        return seconds;
    }

private:
    bool _ItemFirst = true;
};

// One round of two sides in turns, each side's work once on the processor clock given, the pair
// added to the rounds; false, with the run marked failed, when the clock could not be read.
template <typename Item, typename Base>
bool takeTurn(benchmark::State& state, Turns& turns, PairedRounds& rounds, Item&& item, Base&& base,
              clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    const std::pair<double, double> seconds =
        turns.take([&] { return processorSecondsOf(clock, item); }, [&] { return processorSecondsOf(clock, base); });
    if (seconds.first < 0 || seconds.second < 0) {
        state.SkipWithError("the processor clock could not be read");
        return false;
    }
    rounds.add(seconds.first, seconds.second);
    return true;
}

// Two sides timed in turns within one benchmark, a round an iteration (see takeTurn).
template <typename Item, typename Base>
void timeInTurns(benchmark::State& state, PairedRounds& rounds, Item&& item, Base&& base,
                 clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    Turns turns;
    for (auto _ : state) {
        if (!takeTurn(state, turns, rounds, item, base, clock))
            return;
    }
}

// Series of two lengths timed in turns, a round an iteration on the thread's clock: `overLong(k)`
// over long series k and `overShort(i)` over each short series i of set k, k the next of `sets`
// each round for either side, a set holding `shortPerSet` short series as consecutive i.
template <typename Long, typename Short>
void timeSetsInTurns(benchmark::State& state, PairedRounds& rounds, std::size_t sets, std::size_t shortPerSet,
                     Long&& overLong, Short&& overShort)
{
    std::size_t longRound = 0;
    std::size_t shortRound = 0;
    timeInTurns(
        state, rounds, [&] { overLong(longRound++ % sets); },
        [&] {
            const std::size_t first = shortRound++ % sets * shortPerSet;
            for (std::size_t i = first; i < first + shortPerSet; ++i)
                overShort(i);
        },
        CLOCK_THREAD_CPUTIME_ID);
}

// The settings of a case run in rounds (unit, iterations, minimum time, arguments); they leave the
// repetitions alone.
using RoundSettings = std::function<void(benchmark::internal::Benchmark*)>;

// One case of a round.
struct RoundCase {
    const char* name;
    benchmark::internal::Function* function;
    RoundSettings configure;
};

// Cases registered in rounds, one run of each a round in the order given, for
// RatioReporter::pairedRatio: a count of repetitions would run all of one case's runs before the
// next case's, in other seconds of a shared machine. A --benchmark_repetitions given on the command
// line sets the number of rounds (repetitionsOr) and is overridden within a round.
inline void pairInRounds(int rounds, const std::vector<RoundCase>& cases)
{
    for (int round = 0; round < rounds; ++round) {
        for (const RoundCase& c : cases) {
            benchmark::internal::Benchmark* run = benchmark::RegisterBenchmark(c.name, c.function);
            c.configure(run);
            run->Repetitions(1);
        }
    }
}

// A case with a verdict and its baseline, the measured side first.
inline void pairInRounds(int rounds, const char* item, benchmark::internal::Function* itemCase,
                         const RoundSettings& configureItem, const char* base, benchmark::internal::Function* baseCase,
                         const RoundSettings& configureBase)
{
    pairInRounds(rounds, {{item, itemCase, configureItem}, {base, baseCase, configureBase}});
}

// The same, both sides with the same settings.
inline void pairInRounds(int rounds, const char* item, benchmark::internal::Function* itemCase, const char* base,
                         benchmark::internal::Function* baseCase, const RoundSettings& configure)
{
    pairInRounds(rounds, item, itemCase, configure, base, baseCase, configure);
}

// One side of a summary: the words that name it and the benchmark that measured it.
struct SummarySide {
    const char* label;
    const char* benchmark;
};

// The tail of most benchmarks: a line with every side as measured ("<heading>: <label> <times>,
// ..."), then the verdict on the first side against the second, the bare baseline. A side that did
// not run (failed, filtered out) leaves no ratio: not judged.
inline bool ratioSummary(const RatioReporter& reporter, const std::string& heading,
                         std::initializer_list<SummarySide> sides, const char* what, double limit)
{
    std::string line = "\n" + heading + ":";
    const char* separator = " ";
    for (const SummarySide& side : sides) {
        line += separator + std::string(side.label) + " " + reporter.describe(side.benchmark);
        separator = ", ";
    }
    std::printf("%s\n", line.c_str());
    if (sides.size() < 2)
        return verdictLine(what, std::nan(""), limit, "x");
    return verdictLine(what, reporter.ratio(sides.begin()[0].benchmark, sides.begin()[1].benchmark), limit, "x");
}

// Runs the registered benchmarks through the reporter; false when the command line had an
// argument that Google Benchmark does not know.
inline bool runBenchmarks(int& argc, char** argv, RatioReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

// A plain sqlite3 connection for the baselines, closed with the object.
class BareDatabase
{
public:
    BareDatabase(const std::string& path, bool create = false)
    {
        sqlite3_open_v2(path.c_str(), &_Db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0), nullptr);
    }
    ~BareDatabase() { sqlite3_close(_Db); }
    BareDatabase(const BareDatabase&) = delete;
    BareDatabase& operator=(const BareDatabase&) = delete;

    sqlite3* handle() const { return _Db; }
    bool exec(const char* sql) { return sqlite3_exec(_Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    const char* error() const { return sqlite3_errmsg(_Db); }

private:
    sqlite3* _Db = nullptr;
};

// One prepared statement of a bare connection: bind, then step() runs it and resets it.
class BareStatement
{
public:
    BareStatement(const BareDatabase& db, const char* sql)
    {
        sqlite3_prepare_v2(db.handle(), sql, -1, &_Statement, nullptr);
    }
    ~BareStatement() { sqlite3_finalize(_Statement); }
    BareStatement(const BareStatement&) = delete;
    BareStatement& operator=(const BareStatement&) = delete;

    sqlite3_stmt* handle() const { return _Statement; }

    BareStatement& bind(int position, int value) { return bind(position, static_cast<long long>(value)); }
    BareStatement& bind(int position, long long value)
    {
        sqlite3_bind_int64(_Statement, position, value);
        return *this;
    }
    BareStatement& bind(int position, double value)
    {
        sqlite3_bind_double(_Statement, position, value);
        return *this;
    }
    // The text is not copied: it must live until the statement has run.
    BareStatement& bind(int position, const std::string& text)
    {
        sqlite3_bind_text(_Statement, position, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        return *this;
    }
    // The text is copied, as a binding of a value that does not outlive the call must be.
    BareStatement& bindCopy(int position, const std::string& text)
    {
        sqlite3_bind_text(_Statement, position, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }

    // Runs the statement to its end; true when it did not fail.
    bool step()
    {
        int rc;
        while ((rc = sqlite3_step(_Statement)) == SQLITE_ROW) {
        }
        sqlite3_reset(_Statement);
        return rc == SQLITE_DONE;
    }
    // Runs a query to its end, reading every column of every row as text, as a reader of the rows
    // would; the number of rows (-1 when it failed), and the first row's first column as an integer
    // in *first where asked.
    int rows(long long* first = nullptr)
    {
        int count = 0;
        int rc;
        while ((rc = sqlite3_step(_Statement)) == SQLITE_ROW) {
            if (count == 0 && first)
                *first = sqlite3_column_int64(_Statement, 0);
            for (int c = 0, n = sqlite3_column_count(_Statement); c < n; ++c)
                sqlite3_column_text(_Statement, c);
            ++count;
        }
        sqlite3_reset(_Statement);
        return rc == SQLITE_DONE ? count : -1;
    }

private:
    sqlite3_stmt* _Statement = nullptr;
};

// The bars of one instrument as bare SQLite reads them into what a chart needs: the date texts
// and five float arrays. The statement gives date, open, high, low, close and volume as six
// consecutive columns from firstColumn on, and takes the instrument id as its one parameter.
struct PlainSeries {
    std::vector<char> dates;
    std::vector<float> open, high, low, close, volume;

    int read(sqlite3_stmt* select, int instrument, int firstColumn = 0)
    {
        dates.clear();
        open.clear();
        high.clear();
        low.clear();
        close.clear();
        volume.clear();
        sqlite3_bind_int(select, 1, instrument);
        const int c = firstColumn;
        while (sqlite3_step(select) == SQLITE_ROW) {
            const char* date = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
            dates.insert(dates.end(), date, date + sqlite3_column_bytes(select, c) + 1);
            open.push_back(static_cast<float>(sqlite3_column_double(select, c + 1)));
            high.push_back(static_cast<float>(sqlite3_column_double(select, c + 2)));
            low.push_back(static_cast<float>(sqlite3_column_double(select, c + 3)));
            close.push_back(static_cast<float>(sqlite3_column_double(select, c + 4)));
            volume.push_back(static_cast<float>(sqlite3_column_double(select, c + 5)));
        }
        sqlite3_reset(select);
        return static_cast<int>(close.size());
    }
};

// One bar as a hand-written loader keeps it: what a chart needs and nothing else.
struct BareBar {
    char date[11];
    float open, high, low, close, volume;
};

// The bars of one instrument read by a plain prepared SELECT into an array of structs: the bare
// loop a series load is measured against. The statement gives date, open, high, low, close and
// volume as six consecutive columns from firstColumn on and takes the instrument id as its one
// parameter; the array is refilled from empty, growing as a vector grows.
inline int readBareBars(sqlite3_stmt* select, int instrument, std::vector<BareBar>& bars, int firstColumn = 0)
{
    bars.clear();
    sqlite3_bind_int(select, 1, instrument);
    const int c = firstColumn;
    while (sqlite3_step(select) == SQLITE_ROW) {
        BareBar bar;
        const char* date = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
        std::strncpy(bar.date, date ? date : "", sizeof bar.date - 1);
        bar.date[sizeof bar.date - 1] = '\0';
        bar.open = static_cast<float>(sqlite3_column_double(select, c + 1));
        bar.high = static_cast<float>(sqlite3_column_double(select, c + 2));
        bar.low = static_cast<float>(sqlite3_column_double(select, c + 3));
        bar.close = static_cast<float>(sqlite3_column_double(select, c + 4));
        bar.volume = static_cast<float>(sqlite3_column_double(select, c + 5));
        bars.push_back(bar);
    }
    sqlite3_reset(select);
    return static_cast<int>(bars.size());
}

// A fresh folder with its data folder, the working folder while the object lives: the program's
// database service and options open their files under data/ of the working folder.
class ScopedProgramFolder
{
public:
    ScopedProgramFolder()
        : _Previous(QDir::currentPath())
    {
        QDir(_Folder.path()).mkpath("data");
        QDir::setCurrent(_Folder.path());
    }
    ~ScopedProgramFolder() { QDir::setCurrent(_Previous); }
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;
    QString path() const { return _Folder.path(); }

private:
    QTemporaryDir _Folder;
    QString _Previous;
};

// The settings a portfolio summary reads. The options object opens ./data/settings.dat of the
// folder current at its first use, so that is a temporary folder of the run's own.
inline void setUpSummaryOptions()
{
    static QTemporaryDir folder;
    QDir(folder.path()).mkpath("data");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    const std::shared_ptr<Dazorez::ApplicationOptions> options = Dazorez::ApplicationOptions::instance();
    QDir::setCurrent(previous);
    options->set("commission", "0.39");
    options->set("min_commission", "5");
    options->set("tax", "19");
}

// The end-of-day insert of the bare baselines, as the program's schema names the columns.
inline const char* shareEodInsert()
{
    return "INSERT INTO shares_eod_quotations( idShare, date, open, high, low, close, volume ) "
           "VALUES( ?, ?, ?, ?, ?, ?, ? );";
}

// The connection of an end-of-day baseline, with the settings of the program's connection that
// bear on writing.
inline void setEodPragmas(BareDatabase& db)
{
    db.exec("PRAGMA synchronous = NORMAL; PRAGMA cache_size = 200000;");
}

} // namespace DzBench
