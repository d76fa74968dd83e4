// A downloaded share list of 5,000 instruments stored in one transaction through the data server
// (a look-up and an insert per item, every value bound), beside a bare prepared sqlite3 insert of
// the same rows into the same table. Prints both times and the ratio; exits with 1 when the data
// server needs a second or more.

#include "controller/QuotationDataServer.h"
#include "model/DataRow.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

constexpr int kInstruments = 5000;

const std::vector<DataRow>& items()
{
    static const std::vector<DataRow> data = [] {
        std::vector<DataRow> v;
        v.reserve(kInstruments);
        for (int i = 0; i < kInstruments; ++i) {
            DataRow item;
            item["name"] = "SPÓŁKA" + std::to_string(i);
            item["ticker"] = "S" + std::to_string(i);
            v.push_back(item);
        }
        return v;
    }();
    return data;
}

void check(int rc, sqlite3* db, benchmark::State& state)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        state.SkipWithError(sqlite3_errmsg(db));
}

void BM_BarePreparedInsert(benchmark::State& state)
{
    const std::vector<DataRow>& data = items();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        sqlite3* db = nullptr;
        sqlite3_open_v2(dir.filePath("bench.dat").toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        // The table as the data server creates it, with the same journal settings.
        check(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                           "CREATE TABLE shares( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name VARCHAR(16) NOT NULL,"
                           " ticker VARCHAR(8) NOT NULL, is_archived BOOLEAN NOT NULL DEFAULT 'FALSE' );"
                           "CREATE INDEX IDX_SHARES_NAME ON shares( name DESC );"
                           "CREATE INDEX IDX_SHARES_TICKER ON shares( ticker DESC );"
                           "CREATE UNIQUE INDEX IDX_SHARES_NAME_TICKER ON shares( name DESC, ticker DESC );",
                           nullptr, nullptr, nullptr),
              db, state);
        state.ResumeTiming();

        check(sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr), db, state);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO shares( name, ticker, is_archived ) VALUES( ?, ?, 'FALSE' );", -1, &insert,
                           nullptr);
        for (const DataRow& item : data) {
            const std::string& name = item["name"];
            const std::string& ticker = item["ticker"];
            sqlite3_bind_text(insert, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, ticker.data(), static_cast<int>(ticker.size()), SQLITE_TRANSIENT);
            check(sqlite3_step(insert), db, state);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db, state);

        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

void BM_DataServerShareList(benchmark::State& state)
{
    const std::vector<DataRow>& data = items();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto server = std::make_unique<QuotationDataServer>(dir.filePath("database.dat").toStdString(),
                                                            QuotationDataServer::Lifetime::Scoped);
        server->setPragmas();
        server->createSchema();
        state.ResumeTiming();

        server->beginTransaction();
        for (const DataRow& item : data)
            server->storeShareListEntry(item);
        server->endTransaction();

        state.PauseTiming();
        if (server->getShareCount(false) != kInstruments)
            state.SkipWithError("instruments lost");
        server.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BarePreparedInsert)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DataServerShareList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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

    const auto bare = reporter.times.find("BM_BarePreparedInsert");
    const auto server = reporter.times.find("BM_DataServerShareList");
    if (bare == reporter.times.end() || server == reporter.times.end())
        return 0;
    std::printf("\n%d share-list items stored in one transaction\n", kInstruments);
    std::printf("  %-38s %8.1f ms\n", "bare prepared sqlite3 insert", bare->second);
    std::printf("  %-38s %8.1f ms   ratio %.2fx\n", "QuotationDataServer (look-up+insert)", server->second,
                server->second / bare->second);
    return server->second < 1000.0 ? 0 : 1;
}
