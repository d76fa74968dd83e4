// 100,000 quotation-like rows stored in one transaction and read back into a DataTable: through
// the connection (a prepared SQLiteStatement, and the general bound-parameter execute), and with
// a bare prepared sqlite3 statement doing the same work into the same kind of table. Prints the
// times and the ratios; exits with 1 when a connection path is more than 3x the bare one.

#include "controller/SQLiteDbController.h"
#include "controller/SQLiteStatement.h"
#include "model/DataTable.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

constexpr int kRows = 100000;
const char* const kCreate = "CREATE TABLE q (id INTEGER PRIMARY KEY, date TEXT, close REAL, volume INTEGER);";
const char* const kInsert = "INSERT INTO q (date, close, volume) VALUES (?, ?, ?);";
const char* const kSelect = "SELECT id, date, close, volume FROM q ORDER BY id;";

struct Quote {
    std::string date;
    double close;
    long long volume;
};

const std::vector<Quote>& quotes()
{
    static const std::vector<Quote> data = [] {
        std::vector<Quote> v;
        v.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            char date[32];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d", 2000 + i / 10000, 1 + i % 12, 1 + i % 28,
                          i % 24, i % 60);
            v.push_back({date, 10.0 + (i % 1000) * 0.01, 1000LL + i});
        }
        return v;
    }();
    return data;
}

void mustSucceed(int rc, sqlite3* db, benchmark::State& state)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        state.SkipWithError(sqlite3_errmsg(db));
}

void BM_BarePreparedStatement(benchmark::State& state)
{
    const std::vector<Quote>& data = quotes();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        sqlite3* db = nullptr;
        sqlite3_open_v2(dir.filePath("bench.dat").toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        mustSucceed(sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr), db, state);
        state.ResumeTiming();

        mustSucceed(sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr), db, state);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr);
        for (const Quote& q : data) {
            sqlite3_bind_text(insert, 1, q.date.data(), static_cast<int>(q.date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 2, q.close);
            sqlite3_bind_int64(insert, 3, q.volume);
            mustSucceed(sqlite3_step(insert), db, state);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        mustSucceed(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db, state);

        DataTable table;
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, kSelect, -1, &select, nullptr);
        const int columns = sqlite3_column_count(select);
        std::vector<std::string> names;
        for (int i = 0; i < columns; ++i)
            names.emplace_back(sqlite3_column_name(select, i));
        while (sqlite3_step(select) == SQLITE_ROW) {
            DataRow& row = *table.addRow();
            for (int i = 0; i < columns; ++i) {
                if (sqlite3_column_type(select, i) == SQLITE_NULL) {
                    row[names[i]] = "NULL";
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, i));
                    row[names[i]].assign(text, static_cast<std::size_t>(sqlite3_column_bytes(select, i)));
                }
            }
        }
        sqlite3_finalize(select);
        if (table.size() != kRows)
            state.SkipWithError("rows lost");

        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

void BM_ConnectionPreparedStatement(benchmark::State& state)
{
    const std::vector<Quote>& data = quotes();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = std::make_unique<SQLiteDbController>(dir.filePath("bench.dat").toStdString());
        db->query(__LINE__, kCreate);
        state.ResumeTiming();

        db->query(__LINE__, "BEGIN;");
        {
            SQLiteStatement insert(*db, __LINE__, kInsert);
            for (const Quote& q : data)
                insert.bind(1, q.date).bind(2, q.close).bind(3, q.volume).run();
        }
        db->query(__LINE__, "COMMIT;");
        DataTablePtr table = db->query(__LINE__, kSelect);
        if (table->size() != kRows)
            state.SkipWithError("rows lost");

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void BM_ConnectionBoundExecute(benchmark::State& state)
{
    const std::vector<Quote>& data = quotes();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = std::make_unique<SQLiteDbController>(dir.filePath("bench.dat").toStdString());
        db->query(__LINE__, kCreate);
        state.ResumeTiming();

        db->query(__LINE__, "BEGIN;");
        for (const Quote& q : data)
            db->execute(__LINE__, kInsert, {q.date, q.close, q.volume});
        db->query(__LINE__, "COMMIT;");
        DataTablePtr table = db->query(__LINE__, kSelect);
        if (table->size() != kRows)
            state.SkipWithError("rows lost");

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BarePreparedStatement)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ConnectionPreparedStatement)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ConnectionBoundExecute)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each benchmark's time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const std::string name = run.benchmark_name();
                times[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto bare = reporter.times.find("BM_BarePreparedStatement");
    if (bare == reporter.times.end())
        return 0;
    int result = 0;
    std::printf("\n%d rows stored in one transaction and read back into a DataTable\n", kRows);
    std::printf("  %-32s %10.1f ms\n", "bare prepared sqlite3", bare->second);
    for (const char* name : {"BM_ConnectionPreparedStatement", "BM_ConnectionBoundExecute"}) {
        const auto it = reporter.times.find(name);
        if (it == reporter.times.end())
            continue;
        const double ratio = it->second / bare->second;
        std::printf("  %-32s %10.1f ms   ratio %.2fx %s\n", name + 3, it->second, ratio,
                    ratio <= 3.0 ? "(within 3x)" : "(OVER 3x)");
        if (ratio > 3.0)
            result = 1;
    }
    return result;
}
