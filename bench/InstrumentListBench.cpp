// A downloaded share list of 5,000 instruments stored in one transaction through the data server
// (a look-up and an insert per item, every value bound), beside a bare prepared sqlite3 insert of
// the same rows into the same table. Prints both times and the ratio; exits with 1 when the data
// server needs a second or more.

#include "bench/support/BenchSupport.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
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

void BM_BarePreparedInsert(benchmark::State& state)
{
    const std::vector<DataRow>& data = items();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = std::make_unique<DzBench::BareDatabase>(dir.filePath("bench.dat").toStdString(), true);
        // The table as the data server creates it, with the same journal settings.
        if (!db->exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                      "CREATE TABLE shares( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name VARCHAR(16) NOT NULL,"
                      " ticker VARCHAR(8) NOT NULL, is_archived BOOLEAN NOT NULL DEFAULT 'FALSE' );"
                      "CREATE INDEX IDX_SHARES_NAME ON shares( name DESC );"
                      "CREATE INDEX IDX_SHARES_TICKER ON shares( ticker DESC );"
                      "CREATE UNIQUE INDEX IDX_SHARES_NAME_TICKER ON shares( name DESC, ticker DESC );"))
            state.SkipWithError(db->error());
        state.ResumeTiming();

        if (!db->exec("BEGIN;"))
            state.SkipWithError(db->error());
        {
            DzBench::BareStatement insert(*db, "INSERT INTO shares( name, ticker, is_archived ) VALUES( ?, ?, 'FALSE' );");
            for (const DataRow& item : data) {
                insert.bindCopy(1, item["name"]).bindCopy(2, item["ticker"]);
                if (!insert.step())
                    state.SkipWithError(db->error());
            }
        }
        if (!db->exec("COMMIT;"))
            state.SkipWithError(db->error());

        state.PauseTiming();
        db.reset();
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

} // namespace

int main(int argc, char** argv)
{
    DzBench::RatioReporter reporter;
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;

    const double bare = reporter.time("BM_BarePreparedInsert");
    const double server = reporter.time("BM_DataServerShareList");
    if (bare <= 0 || server <= 0)
        return 0;
    std::printf("\n%d share-list items stored in one transaction\n", kInstruments);
    std::printf("  %-38s %8.1f ms\n", "bare prepared sqlite3 insert", bare);
    std::printf("  %-38s %8.1f ms   ratio %.2fx\n", "QuotationDataServer (look-up+insert)", server, server / bare);
    return server < 1000.0 ? 0 : 1;
}
