// The portfolio file of 20,000 transactions over 50 shares: its import beside the same stores made
// straight through the data server in one transaction, as the import makes them, and its export
// beside a bare prepared SELECT of the same rows.
//
// The import and its stores take turns, one of each a turn, the one that goes first changing every
// turn, each into the portfolio emptied before it, judged by the median of the turns' own ratios,
// limit 2.3: what reading the file adds measures 1.53 to 2.07 on different machines, quiet and
// busy, and an import a fifth slower 2.40 on the machine that measured 2.00.
//
// The export and the bare read take turns too, judged by the median of the turns' own ratios in
// processor time, limit kExportLimit: the export measures 1.68-2.13 on different machines, quiet
// and busy, and an export a fifth slower 2.32 on the machine that measured 1.93.
//
// The same file imported again into the portfolio that holds it, beside its first import (limit
// 0.79x; it measures 0.51-0.73, quiet and busy, and a reimport a fifth slower 0.82 quiet: an entry
// already stored is compared, not written).
//
// Portfolio writes against the portfolio's size: one operation added to a share that already has
// 100 or 20,000 operations in its portfolio (limit 1.18x between the two, under the 1.24 of a
// write a fifth slower than the 1.03 quiet; each round's own ratio anywhere from 0.61 to 1.74), and
// the 20,000 operations stored one by one, each its own write, against the same statements by
// hand, each operation's committed on its own as well (limit 1.6x). Both sides of these two
// verdicts make the same writes, commits and system calls (the same counts of writes, locks and
// syncs): a baseline that made fewer gave ratios twice as high on a machine whose system calls
// cost less. The time the kernel spends on those calls is still part of both sides, so the ratio
// of the stores one by one falls where system calls cost more: 1.37-1.49 on one machine, where
// stores a fifth slower measured 1.64 quiet and the limit was set, 1.96-2.22 on another.
//
// The stores one by one take turns of 1,000 operations with their bare statements, each side into
// a portfolio of its own emptied before each pass (the program's "#default", the bare "bare" of a
// copy of the database), both held on one processor, judged by the median of the turns' own
// ratios: as two whole passes of 20,000 a side, five rounds spread 10-13 % and their median moved
// 1.36-1.59 between runs of one machine. With both sides on one file, two hundred turns of a
// thousand measured 1.526-1.593 in runs of the whole benchmark: each bare commit made the data
// server read every share's history again at its next store, as it does whenever another
// connection has written its file. Each on a file of its own: 1.40-1.41 in runs of this case
// alone, 1.507 and 1.529 in runs of the whole benchmark on the same machine.
//
// The events an import posts (its progress, the portfolios' changes) are delivered before each
// pass, as the program's main loop delivers them (see BenchDatabase::emptyPortfolio). Left queued
// for the rest of the run, they grew the heap by 6-14 MB an import, and every later allocation of
// the program's side got dearer: in runs of the whole benchmark the stores one by one measured
// 1.47-1.51, the import 1.88-2.04 and the export 1.77-1.88, where with the events delivered they
// measure 1.36, 1.71 and 1.56 on the same machine.
//
// Every other case runs in rounds, the two sides of each verdict in the same round, and the
// verdicts on the writes and the reimport are the medians of the rounds' own ratios.

#include "bench/support/BenchSupport.h"
#include "bench/support/PortfolioHistory.h"
#include "bench/support/Repetitions.h"
#include "bench/support/SharedProcessor.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "controller/userdata/DataController.h"
#include "model/DataTable.h"
#include "model/PortfolioOperation.h"
#include "model/Workspace.h"
#include "vuz/Engine.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <QDomDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

constexpr int kInstruments = 50;
constexpr int kTransactions = 20000;
constexpr double kExportLimit = 2.22;

// The operations of the file, with tickers "T1".."T50" and a commission of 5.
std::vector<PortfolioOperationPtr> operations()
{
    return DzBench::buysAndSales(
        kTransactions, kInstruments, [](const std::string& id) { return "T" + id; }, [](float, int) { return 5.0f; });
}

// A database with the shares, and a data server and engine on it.
class BenchDatabase
{
public:
    static BenchDatabase& get()
    {
        static BenchDatabase database;
        return database;
    }
    QuotationDataServer& server() { return *_Server; }
    DataController& controller() { return *_Controller; }
    const std::string& path() const { return _Path; }
    const QString& file() const { return _File; }
    // The file's operations, in its order.
    const std::vector<PortfolioOperationPtr>& fileOperations() const { return _Operations; }

    // Also delivers what the last pass posted (an import's progress and changes) before the next
    // one, as the program's main loop delivers its events between two of the user's actions: left
    // queued, every import's events stayed in the process for the rest of the run.
    void emptyPortfolio()
    {
        Vuz::Engine::instance()->processMessages();
        _Server->removePortfolioOperations("#default");
    }
    void storeDirectly()
    {
        for (const PortfolioOperationPtr& operation : _Operations)
            _Server->addPortfolioOperation(operation, false);
    }

private:
    BenchDatabase() : _Operations(operations())
    {
        _Path = _Dir.filePath("database.dat").toStdString();
        _Server = std::make_unique<QuotationDataServer>(_Path, QuotationDataServer::Lifetime::Scoped);
        _Server->setPragmas();
        _Server->createSchema();
        for (int i = 1; i <= kInstruments; ++i)
            _Server->query(__LINE__, "INSERT INTO shares( name, ticker ) VALUES( ?, ? );",
                           {"SHARE" + std::to_string(i), "T" + std::to_string(i)});
        _Controller = std::make_unique<DataController>(*_Server, _Workspace);
        storeDirectly();
        _File = _Controller->exportPortfolios(true, false, false, false, 4, "#default").first;
    }

    QTemporaryDir _Dir;
    std::string _Path;
    Workspace _Workspace;
    std::unique_ptr<QuotationDataServer> _Server;
    std::unique_ptr<DataController> _Controller;
    std::vector<PortfolioOperationPtr> _Operations;
    QString _File;
};

// A portfolio "big<count>" whose share SHARE1 has count operations (two buys of 10 for each sell
// of 5, a day apart), written straight into the table; the holding row as the program keeps it.
std::string fillPortfolio(QuotationDataServer& server, int count)
{
    const std::string name = "big" + std::to_string(count);
    server.addPortfolio(name, name);
    const std::string pid = server.getPortfolioId(name);
    server.beginTransaction();
    boost::gregorian::date day(1990, 1, 1);
    for (int k = 0; k < count; ++k) {
        day += boost::gregorian::days(1);
        server.query(__LINE__,
                     "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, commission, notes, date, "
                     "source ) VALUES( ?, 1, 10.5, ?, 5.0, '', ?, 'shrs' );",
                     {pid, k % 3 == 2 ? -5 : 10, boost::gregorian::to_iso_extended_string(day)});
    }
    server.endTransaction();
    // The holding row as the program's own writes leave it: stored through one more operation.
    server.addPortfolioOperation(std::make_shared<PortfolioOperation>(PortfolioOperation::Buy, name, "SHARE1", "T1",
                                                                      10.5f, 10, 5.0f, "", day + boost::gregorian::days(1),
                                                                      "shrs"),
                                 false);
    return name;
}

constexpr int kAddsPerIteration = 50;

// Adds a run of operations after the last one of a portfolio of the given size; each iteration
// starts again from that size (the rows it added are taken away, untimed).
void BM_AddOperation(benchmark::State& state)
{
    QuotationDataServer& server = BenchDatabase::get().server();
    const int count = static_cast<int>(state.range(0));
    const std::string portfolio = fillPortfolio(server, count);
    const std::string pid = server.getPortfolioId(portfolio);
    const std::string last = server.query(__LINE__, "SELECT MAX(id) AS id FROM portfolios_operations;")->row(0)->get("id");
    boost::gregorian::date day(2100, 1, 1);
    for (auto _ : state) {
        state.PauseTiming();
        server.query(__LINE__, "DELETE FROM portfolios_operations WHERE idPortfolio = ? AND id > ?;", {pid, last});
        // One operation before the timed ones: what a program that has just started reads once.
        server.addPortfolioOperation(std::make_shared<PortfolioOperation>(PortfolioOperation::Buy, portfolio, "SHARE1",
                                                                          "T1", 11.0f, 10, 5.0f, "", day, "shrs"),
                                     false);
        state.ResumeTiming();
        for (int k = 0; k < kAddsPerIteration; ++k) {
            const bool sell = k % 3 == 2;
            if (server.addPortfolioOperation(std::make_shared<PortfolioOperation>(
                                                 sell ? PortfolioOperation::Sell : PortfolioOperation::Buy, portfolio,
                                                 "SHARE1", "T1", 11.0f + k % 5, sell ? 5 : 10, 5.0f, "",
                                                 day + boost::gregorian::days(k + 1), "shrs"),
                                             false)
                    .empty())
                state.SkipWithError("operation refused");
        }
    }
    server.removePortfolioOperations(portfolio);
    server.query(__LINE__, "DELETE FROM portfolios WHERE id = ?;", {pid});
}

// The portfolio the bare stores write into, beside the program's "#default".
const char* const kBarePortfolio = "bare";

// Operations stored by hand with bare prepared statements into a file of their own: for each, in a
// transaction of its own, what a store asks of the database (the portfolio's and the share's ids,
// the holding, the new row, the row read back, the holding written or added), the holdings' units
// kept in a map.
class BareStores
{
public:
    // The file at `path` made a copy, page for page, of the database at `source`.
    BareStores(const std::string& source, const std::string& path)
        : _Db(copied(source, path), true)
    {
        _Db.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA cache_size = 200000;");
    }

    // Takes every operation and holding out of the portfolio of that name, in one transaction;
    // false when a statement failed.
    bool empty(const std::string& portfolioName)
    {
        _Units.clear();
        return _Begin.step() && _EmptyOperations.bind(1, portfolioName).step()
            && _EmptyHoldings.bind(1, portfolioName).step() && _Commit.step();
    }

    // The operation stored into the portfolio of that name; false when a statement failed.
    bool store(const PortfolioOperation& op, const std::string& portfolioName)
    {
        const std::string date = boost::gregorian::to_iso_extended_string(op.date);
        const int amount = op.type == PortfolioOperation::Sell ? -op.amount : op.amount;
        long long pid = 0;
        long long iid = 0;
        bool done = _Begin.step() && _Portfolio.bind(1, portfolioName).rows(&pid) == 1
            && _Share.bind(1, op.name).rows(&iid) == 1;
        const int held = _Holding.bind(1, pid).bind(2, iid).bind(3, op.source).rows();
        done = done && held >= 0
            && _Insert.bind(1, pid)
                   .bind(2, iid)
                   .bind(3, static_cast<double>(op.price))
                   .bind(4, amount)
                   .bind(5, static_cast<double>(op.commission))
                   .bind(6, op.notes)
                   .bind(7, date)
                   .bind(8, op.source)
                   .step()
            && _Stored.bind(1, static_cast<long long>(sqlite3_last_insert_rowid(_Db.handle()))).rows() == 1;
        const long long now = _Units[iid] += amount;
        if (held > 0)
            done = done
                && _Update.bind(1, now)
                       .bind(2, static_cast<double>(op.price))
                       .bind(3, static_cast<double>(op.commission))
                       .bind(4, date)
                       .bind(5, pid)
                       .bind(6, iid)
                       .bind(7, op.source)
                       .step();
        else
            done = done
                && _Add.bind(1, pid)
                       .bind(2, iid)
                       .bind(3, now)
                       .bind(4, static_cast<double>(op.price))
                       .bind(5, static_cast<double>(op.commission))
                       .bind(6, date)
                       .bind(7, op.source)
                       .step();
        return _Commit.step() && done;
    }

    std::string error() const { return _Db.error(); }

private:
    static const std::string& copied(const std::string& source, const std::string& path)
    {
        for (const char* part : {"", "-wal", "-shm"})
            std::remove((path + part).c_str());
        DzBench::BareDatabase from(source);
        DzBench::BareDatabase to(path, true);
        sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
        if (backup) {
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
        return path;
    }

    DzBench::BareDatabase _Db;
    DzBench::BareStatement _Begin{_Db, "BEGIN;"};
    DzBench::BareStatement _Commit{_Db, "COMMIT;"};
    DzBench::BareStatement _Portfolio{_Db, "SELECT id FROM portfolios WHERE name = ?;"};
    DzBench::BareStatement _Share{_Db, "SELECT id FROM shares WHERE name = ?;"};
    DzBench::BareStatement _Holding{
        _Db, "SELECT * FROM shares_in_portfolios WHERE idPortfolio = ? AND idShare = ? AND source = ?;"};
    DzBench::BareStatement _Insert{_Db, "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, "
                                        "commission, notes, date, source ) VALUES( ?, ?, ?, ?, ?, ?, ?, ? );"};
    DzBench::BareStatement _Stored{_Db, "SELECT * FROM portfolios_operations WHERE id = ?;"};
    DzBench::BareStatement _Update{_Db, "UPDATE shares_in_portfolios SET amount = ?, average_price = ?, commission = ?, "
                                        "first_operation = ? WHERE idPortfolio = ? AND idShare = ? AND source = ?;"};
    DzBench::BareStatement _Add{_Db, "INSERT INTO shares_in_portfolios( idPortfolio, idShare, amount, average_price, "
                                     "commission, first_operation, source ) VALUES( ?, ?, ?, ?, ?, ?, ? );"};
    DzBench::BareStatement _EmptyOperations{
        _Db, "DELETE FROM portfolios_operations WHERE idPortfolio = (SELECT id FROM portfolios WHERE name = ?);"};
    DzBench::BareStatement _EmptyHoldings{
        _Db, "DELETE FROM shares_in_portfolios WHERE idPortfolio = (SELECT id FROM portfolios WHERE name = ?);"};
    std::map<long long, long long> _Units;
};

int storedOperations(BenchDatabase& database)
{
    return database.server().getPortfolioOperationCount("#default");
}

// The operations of a turn of the stores one by one.
constexpr int kOperationsATurn = 1000;

DzBench::PairedRounds& oneByOneRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// The file's 20,000 operations stored one by one, each in a transaction of its own, an iteration:
// through the data server into "#default" and by hand into kBarePortfolio of a copy of the
// database, both emptied first, in turns of kOperationsATurn operations on the processor clock
// (each turn the same operations on both sides, into portfolios as full as each other, in files
// as large as each other), both held on one processor. In one file, each bare commit made the data
// server drop what it keeps of every holding (another connection had written the file) and read
// each share's history again at its next store, which the program alone on its file never does;
// and the write-ahead log's checkpoints fell on whichever side crossed them.
void BM_StoresOneByOneInTurns(benchmark::State& state)
{
    BenchDatabase& database = BenchDatabase::get();
    QuotationDataServer& server = database.server();
    const std::vector<PortfolioOperationPtr>& list = database.fileOperations();
    server.addPortfolio(kBarePortfolio, kBarePortfolio); // nothing when it is there
    BareStores bare(database.path(), database.path() + ".bare");
    // The copy's own "#default" emptied once: each file then holds one portfolio's operations.
    if (!bare.empty("#default")) {
        state.SkipWithError(bare.error().c_str());
        return;
    }
    const DzBench::SharedProcessor processor;
    if (!processor.held()) {
        state.SkipWithError("the two sides could not be kept on one processor");
        return;
    }
    DzBench::Turns turns;
    for (auto _ : state) {
        database.emptyPortfolio();
        if (!bare.empty(kBarePortfolio)) {
            state.SkipWithError(bare.error().c_str());
            return;
        }
        for (int first = 0; first < kTransactions; first += kOperationsATurn) {
            const int end = std::min(kTransactions, first + kOperationsATurn);
            bool stored = true;
            const bool timed = DzBench::takeTurn(
                state, turns, oneByOneRounds(),
                [&] {
                    for (int i = first; i < end; ++i)
                        server.addPortfolioOperation(list[i], false);
                },
                [&] {
                    for (int i = first; i < end && stored; ++i)
                        stored = bare.store(*list[i], kBarePortfolio);
                });
            if (!timed)
                return;
            if (!stored) {
                state.SkipWithError(bare.error().c_str());
                return;
            }
        }
        if (storedOperations(database) != kTransactions) {
            state.SkipWithError("operations lost");
            return;
        }
    }
    database.emptyPortfolio();
}

// The file imported into the portfolio, timed, after it was emptied and, held times, given the
// file's operations (untimed). An import adds no operation equal to one the portfolio holds, so the
// portfolio ends with the file's operations once, however often it was given them.
void importPortfolioFile(benchmark::State& state, int held)
{
    BenchDatabase& database = BenchDatabase::get();
    UserDataSections transactions;
    transactions.transactions = true;
    for (auto _ : state) {
        state.PauseTiming();
        database.emptyPortfolio();
        for (int k = 0; k < held; ++k)
            if (!database.controller().importXmlData(database.file(), transactions))
                state.SkipWithError("first import failed");
        state.ResumeTiming();
        if (!database.controller().importXmlData(database.file(), transactions))
            state.SkipWithError("import failed");
    }
    const int stored = storedOperations(database);
    if (stored < kTransactions)
        state.SkipWithError("operations lost");
    else if (stored > kTransactions)
        state.SkipWithError("operations stored twice");
}

void BM_ImportPortfolioFile(benchmark::State& state)
{
    importPortfolioFile(state, 0);
}

// The file's import beside the same stores in one transaction, each into the portfolio emptied
// before it (untimed).
DzBench::PairedRounds& importRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// One import and one set of the same stores in one transaction an iteration, in turns on the
// processor clock. -1 for a side whose clock could not be read, -2 for one that lost operations.
void BM_ImportInTurns(benchmark::State& state)
{
    BenchDatabase& database = BenchDatabase::get();
    UserDataSections transactions;
    transactions.transactions = true;
    const auto timed = [&database](auto&& work) {
        database.emptyPortfolio();
        bool done = true;
        const double seconds = DzBench::processorSecondsOf(CLOCK_PROCESS_CPUTIME_ID, [&] { done = work(); });
        return done && storedOperations(database) == kTransactions ? seconds : -2;
    };
    DzBench::Turns turns;
    for (auto _ : state) {
        const std::pair<double, double> seconds = turns.take(
            [&] { return timed([&] { return database.controller().importXmlData(database.file(), transactions); }); },
            [&] {
                return timed([&] {
                    database.server().beginTransaction();
                    database.storeDirectly();
                    database.server().endTransaction();
                    return true;
                });
            });
        if (seconds.first == -2 || seconds.second == -2) {
            state.SkipWithError("operations lost");
            return;
        }
        if (seconds.first < 0 || seconds.second < 0) {
            state.SkipWithError("the processor clock could not be read");
            return;
        }
        importRounds().add(seconds.first, seconds.second);
    }
}

// The same file imported into a portfolio that already holds it (the user answered "no" to
// emptying it): every operation is found equal to a stored one and none is added.
void BM_ReimportPortfolioFile(benchmark::State& state)
{
    importPortfolioFile(state, 1);
    BenchDatabase::get().emptyPortfolio();
}

// The portfolio's operation rows with their instrument's name and ticker, as texts: what an
// export cannot do without.
// The export of the portfolio beside a bare prepared SELECT of the same rows into strings.
DzBench::PairedRounds& exportRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// One export and one bare read an iteration, in turns on the processor clock.
void BM_ExportInTurns(benchmark::State& state)
{
    BenchDatabase& database = BenchDatabase::get();
    DzBench::BareDatabase db(database.path());
    DzBench::BareStatement select(db, "SELECT s.name, s.ticker, o.source, o.price, o.amount, o.commission, o.notes, "
                                      "o.date FROM portfolios_operations o JOIN shares s ON s.id = o.idShare "
                                      "WHERE o.idPortfolio = ? ORDER BY o.date, o.id;");
    DzBench::Turns turns;
    for (auto _ : state) {
        int exported = 0;
        std::size_t read = 0;
        const bool timed = DzBench::takeTurn(
            state, turns, exportRounds(),
            [&] {
                const auto result = database.controller().exportPortfolios(true, false, false, false, 4, "#default");
                exported = result.second;
                benchmark::DoNotOptimize(result);
            },
            [&] {
                select.bind(1, 1);
                std::vector<std::vector<std::string>> rows;
                while (sqlite3_step(select.handle()) == SQLITE_ROW) {
                    std::vector<std::string> row;
                    for (int i = 0; i < 8; ++i) {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.handle(), i));
                        row.emplace_back(text ? text : "");
                    }
                    rows.push_back(std::move(row));
                }
                sqlite3_reset(select.handle());
                read = rows.size();
                benchmark::DoNotOptimize(rows);
            });
        if (!timed)
            return;
        if (exported != kTransactions || read != static_cast<std::size_t>(kTransactions)) {
            state.SkipWithError("entries lost");
            return;
        }
    }
}

// Every case in rounds (DzBench::pairInRounds), as many as --benchmark_repetitions says (one
// without it).
void registerRounds(int rounds)
{
    const auto twice = [](benchmark::internal::Benchmark* run) { run->Unit(benchmark::kMillisecond)->Iterations(2); };
    // The single writes first, their two sizes side by side in every round: the store and import
    // rounds store and delete some 80,000 operations each, and between them an operation added to
    // 20,000 others cost half as much again each round while one added to 100 did not (in the
    // first round both cost the same; packing the file between rounds did not change that).
    DzBench::pairInRounds(rounds, {{"BM_AddOperation", BM_AddOperation, [](benchmark::internal::Benchmark* run) {
                                        run->Unit(benchmark::kMillisecond)->Arg(100)->Arg(20000)->Iterations(2);
                                    }}});
    // The reimport last of a round: it leaves the portfolio empty, where the two before it read the
    // file's operations (the next round's first cases store them again).
    DzBench::pairInRounds(
        rounds,
        {{"BM_StoresOneByOneInTurns", BM_StoresOneByOneInTurns, twice},
         {"BM_ImportInTurns", BM_ImportInTurns, twice},
         {"BM_ImportPortfolioFile", BM_ImportPortfolioFile, twice},
         {"BM_ExportInTurns", BM_ExportInTurns,
          [](benchmark::internal::Benchmark* run) { run->Unit(benchmark::kMillisecond)->MinTime(1.0); }},
         {"BM_ReimportPortfolioFile", BM_ReimportPortfolioFile, twice}});
}

} // namespace

int main(int argc, char** argv)
{
    registerRounds(DzBench::repetitionsOr(argc, argv, 1));
    // Processor time: one thread, on a machine that other jobs share.
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 2;
    const double small = reporter.time("BM_AddOperation/100");
    const double large = reporter.time("BM_AddOperation/20000");
    // Judged round by round: the two sides of each verdict ran in the same round, one soon after the
    // other, where the medians of each side taken apart met other moments of a shared machine.
    std::printf("one operation added, medians of %d rounds: portfolio of 100: %.1f us; of 20,000: %.1f us\n",
                reporter.repetitions("BM_AddOperation/100"), small * 1e3 / kAddsPerIteration,
                large * 1e3 / kAddsPerIteration);
    DzBench::roundsVerdictLine("adding to 20,000 operations / to 100, median of rounds",
                               DzBench::pairedRounds(reporter, "BM_AddOperation/20000", "BM_AddOperation/100"), 1.18);
    std::printf("20,000 operations one by one, processor time, medians of %zu turns of %d: through the data server "
                "%.3f ms, by hand %.3f ms\n",
                oneByOneRounds().size(), kOperationsATurn, oneByOneRounds().itemMedianMs(),
                oneByOneRounds().baseMedianMs());
    DzBench::roundsVerdictLine("stored one by one / the same statements bare, median of turns", oneByOneRounds(), 1.6);
    std::printf("the portfolio file, processor time, medians of %zu turns: import %.3f ms, the same stores in one "
                "transaction %.3f ms; imported alone %s, again %s\n",
                importRounds().size(), importRounds().itemMedianMs(), importRounds().baseMedianMs(),
                reporter.describe("BM_ImportPortfolioFile").c_str(),
                reporter.describe("BM_ReimportPortfolioFile").c_str());
    DzBench::roundsVerdictLine("import of the portfolio file / the same stores in one transaction, median of turns",
                               importRounds(), 2.3);
    DzBench::roundsVerdictLine("import into a portfolio holding the file / into an empty one, median of rounds",
                               DzBench::pairedRounds(reporter, "BM_ReimportPortfolioFile", "BM_ImportPortfolioFile"),
                               0.79);
    std::printf("export of the portfolio, processor time, medians of %zu turns: %.3f ms; bare SELECT %.3f ms\n",
                exportRounds().size(), exportRounds().itemMedianMs(), exportRounds().baseMedianMs());
    DzBench::roundsVerdictLine("export of the portfolio / bare SELECT, median of turns", exportRounds(), kExportLimit);
    return DzBench::Verdicts::all().exitStatus();
}
