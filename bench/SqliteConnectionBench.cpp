// 100,000 quotation-like rows stored in one transaction and read back into a DataTable: through
// the connection (a prepared SQLiteStatement, and the general bound-parameter execute), and with
// a bare prepared sqlite3 statement doing the same work into the same kind of table. The three run
// in rounds (as many as --benchmark_repetitions says, one without it), the bare statement between
// the two connection paths so that each of them runs right beside it, in processor time, and each
// path is judged by the median of the rounds' own ratios to the bare run. Prints the times and the
// ratios; exits with 1 when the prepared statement costs 1.2 times the bare one or more, or the
// bound execute 1.42 times (they measure 0.94-1.07 and 1.16-1.24, quiet and busy; a fifth slower
// than quiet, 1.01-1.05 and 1.24-1.25 become 1.21-1.26 and 1.49-1.50), when a round is missing or
// a run failed.

#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"
#include "controller/SQLiteDbController.h"
#include "controller/SQLiteStatement.h"
#include "model/DataTable.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <memory>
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

void BM_BarePreparedStatement(benchmark::State& state)
{
    const std::vector<Quote>& data = quotes();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = std::make_unique<DzBench::BareDatabase>(dir.filePath("bench.dat").toStdString(), true);
        if (!db->exec(kCreate))
            state.SkipWithError(db->error());
        state.ResumeTiming();

        if (!db->exec("BEGIN;"))
            state.SkipWithError(db->error());
        {
            DzBench::BareStatement insert(*db, kInsert);
            for (const Quote& q : data) {
                insert.bindCopy(1, q.date).bind(2, q.close).bind(3, q.volume);
                if (!insert.step())
                    state.SkipWithError(db->error());
            }
        }
        if (!db->exec("COMMIT;"))
            state.SkipWithError(db->error());

        DataTable table;
        {
            DzBench::BareStatement select(*db, kSelect);
            sqlite3_stmt* rows = select.handle();
            const int columns = sqlite3_column_count(rows);
            std::vector<std::string> names;
            for (int i = 0; i < columns; ++i)
                names.emplace_back(sqlite3_column_name(rows, i));
            while (sqlite3_step(rows) == SQLITE_ROW) {
                DataRow& row = *table.addRow();
                for (int i = 0; i < columns; ++i) {
                    if (sqlite3_column_type(rows, i) == SQLITE_NULL) {
                        row[names[i]] = "NULL";
                    } else {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, i));
                        row[names[i]].assign(text, static_cast<std::size_t>(sqlite3_column_bytes(rows, i)));
                    }
                }
            }
        }
        if (table.size() != kRows)
            state.SkipWithError("rows lost");

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

// A fresh database a run, built outside the timing: `insert` writes every row inside one
// transaction, then all of them are read back.
template <typename Insert>
void timeConnectionRun(benchmark::State& state, Insert insert)
{
    const std::vector<Quote>& data = quotes();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = std::make_unique<SQLiteDbController>(dir.filePath("bench.dat").toStdString());
        db->query(__LINE__, kCreate);
        state.ResumeTiming();

        db->query(__LINE__, "BEGIN;");
        insert(*db, data);
        db->query(__LINE__, "COMMIT;");
        DataTablePtr table = db->query(__LINE__, kSelect);
        if (table->size() != kRows)
            state.SkipWithError("rows lost");

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void BM_ConnectionPreparedStatement(benchmark::State& state)
{
    timeConnectionRun(state, [](SQLiteDbController& db, const std::vector<Quote>& data) {
        SQLiteStatement insert(db, __LINE__, kInsert);
        for (const Quote& q : data)
            insert.bind(1, q.date).bind(2, q.close).bind(3, q.volume).run();
    });
}

void BM_ConnectionBoundExecute(benchmark::State& state)
{
    timeConnectionRun(state, [](SQLiteDbController& db, const std::vector<Quote>& data) {
        for (const Quote& q : data)
            db.execute(__LINE__, kInsert, {q.date, q.close, q.volume});
    });
}

// All three in rounds (DzBench::pairInRounds).
void registerRounds(int rounds)
{
    const auto settings = [](benchmark::internal::Benchmark* run) { run->Unit(benchmark::kMillisecond)->MinTime(2.0); };
    DzBench::pairInRounds(rounds, {{"BM_ConnectionPreparedStatement", BM_ConnectionPreparedStatement, settings},
                                   {"BM_BarePreparedStatement", BM_BarePreparedStatement, settings},
                                   {"BM_ConnectionBoundExecute", BM_ConnectionBoundExecute, settings}});
}

} // namespace

int main(int argc, char** argv)
{
    registerRounds(DzBench::repetitionsOr(argc, argv, 1));
    // Processor time: one thread, on a machine that other jobs share.
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n%d rows stored in one transaction and read back into a DataTable\n", kRows);
    std::printf("  %-32s %s\n", "bare prepared sqlite3", reporter.describe("BM_BarePreparedStatement").c_str());
    for (const auto& path : {std::make_pair("BM_ConnectionPreparedStatement", 1.2),
                             std::make_pair("BM_ConnectionBoundExecute", 1.42)}) {
        const char* name = path.first;
        std::printf("  %-32s %s\n", name + 3, reporter.describe(name).c_str());
        DzBench::roundsVerdictLine(std::string(name + 3) + " / bare",
                                   DzBench::pairedRounds(reporter, name, "BM_BarePreparedStatement"), path.second);
    }
    return DzBench::Verdicts::all().exitStatus();
}
