#pragma once

// Benchmarks that write into a database made anew for every iteration: the program's side through
// the data server, the baseline through a bare connection on the same schema. Making, checking and
// closing the database are not timed; only the pass itself is.

#include "bench/support/BenchSupport.h"
#include "controller/dataserver/QuotationDataServer.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace DzBench {

// The program's database in `dir`, its pragmas set and its schema made.
inline std::unique_ptr<Dazorez::QuotationDataServer> freshProgramDatabase(const QTemporaryDir& dir)
{
    auto server = std::make_unique<Dazorez::QuotationDataServer>(dir.filePath("database.dat").toStdString(),
                                                                  Dazorez::QuotationDataServer::Lifetime::Scoped);
    server->setPragmas();
    server->createSchema();
    return server;
}

// A bare connection on the database `makeProgramDatabase` leaves in `dir` (closed again first),
// with the program connection's settings that bear on writing.
template <typename MakeProgramDatabase>
std::unique_ptr<BareDatabase> freshBareDatabase(const QTemporaryDir& dir, MakeProgramDatabase makeProgramDatabase)
{
    makeProgramDatabase(dir).reset();
    auto db = std::make_unique<BareDatabase>(dir.filePath("database.dat").toStdString());
    setEodPragmas(*db);
    return db;
}

// Times `pass(database)` on a database `make(dir)` builds for every iteration; `check(database)`
// runs after the timed pass. Both answer nullptr, or what went wrong, which fails the run.
template <typename Make, typename Pass, typename Check>
void timeOnFreshDatabase(benchmark::State& state, Make make, Pass pass, Check check)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto database = make(dir);
        state.ResumeTiming();
        // A skipped run may not touch its timer again.
        if (const char* failure = pass(*database)) {
            state.SkipWithError(failure);
            break;
        }
        state.PauseTiming();
        const char* failure = check(*database);
        database.reset();
        if (failure) {
            state.SkipWithError(failure);
            break;
        }
        state.ResumeTiming();
    }
}

template <typename Make, typename Pass>
void timeOnFreshDatabase(benchmark::State& state, Make make, Pass pass)
{
    timeOnFreshDatabase(state, make, pass, [](auto&) -> const char* { return nullptr; });
}

} // namespace DzBench
