// A downloaded share list of 5,000 instruments stored in one transaction through the data server
// (a look-up and an insert per item, every value bound), beside a bare prepared sqlite3 insert of
// the same rows into the same table, both in processor time (the commit's wait for the disk is the
// same for both and no part of either's work). The two run in rounds (five, or as many as
// --benchmark_repetitions says), one run of each a round; prints both times and the median of the
// rounds' own ratios, and exits with 1 when that reaches kLimit: the store measures 1.43-1.64 of the
// insert, quiet and busy (a look-up per item beside the insert), and a list a fifth slower than the
// 1.43 quiet would measure 1.72.

#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"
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
constexpr double kLimit = 1.68;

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

} // namespace

int main(int argc, char** argv)
{
    DzBench::pairInRounds(DzBench::repetitionsOr(argc, argv, 5), "BM_DataServerShareList", BM_DataServerShareList,
                          "BM_BarePreparedInsert", BM_BarePreparedInsert,
                          [](benchmark::internal::Benchmark* run) { run->Unit(benchmark::kMillisecond)->MinTime(1.0); });
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n%d share-list items stored in one transaction: QuotationDataServer (look-up and insert) %s, "
                "bare prepared sqlite3 insert %s\n",
                kInstruments, reporter.describe("BM_DataServerShareList").c_str(),
                reporter.describe("BM_BarePreparedInsert").c_str());
    // Judged round by round: each round's two runs came one right after the other.
    DzBench::roundsVerdictLine("data server share list / bare prepared insert, median of rounds",
                               DzBench::pairedRounds(reporter, "BM_DataServerShareList", "BM_BarePreparedInsert"),
                               kLimit);
    return DzBench::Verdicts::all().exitStatus();
}
