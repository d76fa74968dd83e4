#pragma once

// What the benchmarks that compare the program against bare SQLite share: the reporter that keeps
// every run's time for the ratios printed at the end, and the bare connection and prepared
// statement that the baselines are written with. Header only: bench/*.cpp become executables of
// their own, and this folder is not globbed.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace DzBench {

// Shows the runs as the console reporter does and keeps each one's real time per iteration in
// milliseconds, by the benchmark's name less its run options: "BM_Insert/iterations:3" is kept as
// "BM_Insert", while an argument ("BM_Compression/1250") stays part of the name.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                _Times[nameWithoutOptions(run.benchmark_name())] =
                    run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Milliseconds per iteration; 0 for a benchmark that did not run (filtered out or failed).
    double time(const std::string& name) const
    {
        const auto it = _Times.find(name);
        return it == _Times.end() ? 0.0 : it->second;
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

private:
    std::map<std::string, double> _Times;
};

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
    BareStatement(const BareDatabase& db, const char* sql) { sqlite3_prepare_v2(db.handle(), sql, -1, &_Statement, nullptr); }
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

private:
    sqlite3_stmt* _Statement = nullptr;
};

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
