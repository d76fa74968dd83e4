// Summary of a portfolio of 50 shares with 1,000 and 10,000 operations spread over them (each
// database generated once per run into a temporary folder), beside a bare prepared sqlite3 SELECT
// of the same operation rows into the same kind of table. The summary reads each instrument's
// operations once and matches them in one pass, so its cost follows the operation count: prints
// the cost at both sizes, their ratio and the ratio to the bare reads. The two summaries take
// turns, one of each a turn, the one that goes first changing every turn, on the processor clock,
// and the verdict is the median of the turns' own ratios: exits with 1 when the cost at 10,000
// operations is 8.8 times that at 1,000 or more (linear growth is 10 times; the larger portfolio
// reads its 50 instruments' rows in longer runs). It measures 7.4-7.9, quiet and busy; a summary
// a fifth slower at 10,000 operations would measure 9.3 quiet.

#include "bench/support/BenchSupport.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "utilities/ApplicationOptions.h"

#include <benchmark/benchmark.h>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

constexpr int kInstruments = 50;
const char* const kOperationsSelect = "SELECT * FROM portfolios_operations WHERE idShare = ? AND idPortfolio = ? "
                                      "AND source = ? ORDER BY date ASC, id ASC;";

// One database per operation count, built once: the program's schema, then the shares, their
// intraday quotations, the operations (two buys of 10 for each sell of 5, so every holding stays
// open) and the holdings they give, through prepared inserts in one transaction.
class BenchDatabase
{
public:
    static BenchDatabase& get(int operations)
    {
        static std::map<int, std::unique_ptr<BenchDatabase>> databases;
        std::unique_ptr<BenchDatabase>& database = databases[operations];
        if (!database)
            database.reset(new BenchDatabase(operations));
        return *database;
    }
    const std::string& path() const { return _Path; }
    const std::string& portfolioId() const { return _PortfolioId; }

private:
    explicit BenchDatabase(int operations)
    {
        _Path = _Dir.filePath("database.dat").toStdString();
        {
            QuotationDataServer server(_Path, QuotationDataServer::Lifetime::Scoped);
            server.setPragmas();
            server.createSchema();
            _PortfolioId = server.getPortfolioId("#default");
        }
        sqlite3* db = nullptr;
        sqlite3_open_v2(_Path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF; BEGIN;", nullptr, nullptr, nullptr);
        for (int i = 1; i <= kInstruments; ++i) {
            const std::string id = std::to_string(i);
            sqlite3_exec(db,
                         ("INSERT INTO shares( id, name, ticker ) VALUES( " + id + ", 'SHARE" + id + "', 'T" + id
                          + "' ); INSERT INTO shares_intraday_quotations( idShare, current_price, percentage_change, "
                            "low, high, date, time ) VALUES( "
                          + id + ", 12.5, 1.0, 12, 13, '2024-03-05', '12:00:00' );")
                             .c_str(),
                         nullptr, nullptr, nullptr);
        }
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, commission, notes, "
                           "date, source ) VALUES( ?, ?, ?, ?, ?, '', ?, 'shrs' );",
                           -1, &insert, nullptr);
        std::vector<int> held(kInstruments + 1, 0);
        boost::gregorian::date day(2000, 1, 3);
        for (int k = 0; k < operations; ++k) {
            const int instrument = k % kInstruments + 1;
            const int step = k / kInstruments;
            const int amount = step % 3 == 2 ? -5 : 10;
            held[instrument] += amount;
            if (instrument == 1)
                day += boost::gregorian::days(1);
            sqlite3_bind_text(insert, 1, _PortfolioId.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 2, instrument);
            sqlite3_bind_double(insert, 3, 10.0 + step % 7);
            sqlite3_bind_int(insert, 4, amount);
            sqlite3_bind_double(insert, 5, 5.0);
            sqlite3_bind_text(insert, 6, boost::gregorian::to_iso_extended_string(day).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        for (int i = 1; i <= kInstruments; ++i) {
            sqlite3_exec(db,
                         ("INSERT INTO shares_in_portfolios( idPortfolio, idShare, amount, average_price, commission, "
                          "first_operation, source ) VALUES( " + _PortfolioId + ", " + std::to_string(i) + ", "
                          + std::to_string(held[i]) + ", 11.0, 5.0, '2000-01-04', 'shrs' );")
                             .c_str(),
                         nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    QTemporaryDir _Dir;
    std::string _Path;
    std::string _PortfolioId;
};

// Every instrument's operation rows into a DataTable, the way the connection builds it, with
// nothing else: what the summary cannot do without.
void BM_BareOperationsSelect(benchmark::State& state)
{
    const BenchDatabase& database = BenchDatabase::get(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.path().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, kOperationsSelect, -1, &select, nullptr);
    const int columns = sqlite3_column_count(select);
    std::vector<std::string> names;
    for (int i = 0; i < columns; ++i)
        names.emplace_back(sqlite3_column_name(select, i));
    for (auto _ : state) {
        int rows = 0;
        for (int instrument = 1; instrument <= kInstruments; ++instrument) {
            auto table = std::make_shared<DataTable>();
            sqlite3_bind_int(select, 1, instrument);
            sqlite3_bind_text(select, 2, database.portfolioId().c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(select, 3, "shrs", -1, SQLITE_STATIC);
            while (sqlite3_step(select) == SQLITE_ROW) {
                DataRow& row = *table->addRow();
                for (int i = 0; i < columns; ++i) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, i));
                    row[names[i]].assign(text ? text : "NULL");
                }
            }
            sqlite3_reset(select);
            rows += table->size();
            benchmark::DoNotOptimize(table);
        }
        if (rows != state.range(0))
            state.SkipWithError("rows lost");
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

DzBench::PairedRounds& summaryRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// The processor seconds of one summary of the portfolio of `operations`, on a data server opened
// for it and warmed by a summary before: the program has one data server at a time, and its
// summaries meet a connection that has read the portfolio before. -1 when the clock cannot be
// read, -2 when positions were lost.
double summarySeconds(int operations)
{
    QuotationDataServer server(BenchDatabase::get(operations).path(), QuotationDataServer::Lifetime::Scoped);
    server.setPragmas();
    server.getPortfolioSummary("#default");
    int positions = 0;
    const double seconds = DzBench::processorSecondsOf(
        CLOCK_PROCESS_CPUTIME_ID, [&] { positions = server.getPortfolioSummary("#default")->size(); });
    return positions == kInstruments ? seconds : -2;
}

// The summary of the portfolio of 10,000 operations and of the one of 1,000, one of each a turn.
void BM_SummariesInTurns(benchmark::State& state)
{
    DzBench::Turns turns;
    for (auto _ : state) {
        const std::pair<double, double> seconds =
            turns.take([] { return summarySeconds(10000); }, [] { return summarySeconds(1000); });
        if (seconds.first == -2 || seconds.second == -2) {
            state.SkipWithError("positions lost");
            return;
        }
        if (seconds.first < 0 || seconds.second < 0) {
            state.SkipWithError("the processor clock could not be read");
            return;
        }
        summaryRounds().add(seconds.first, seconds.second);
    }
}

BENCHMARK(BM_BareOperationsSelect)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummariesInTurns)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    DzBench::setUpSummaryOptions();
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;

    const double bareSmall = reporter.time("BM_BareOperationsSelect/1000");
    const double bareLarge = reporter.time("BM_BareOperationsSelect/10000");
    const double small = summaryRounds().baseMedianMs();
    const double large = summaryRounds().itemMedianMs();
    std::printf("\nSummary of %d positions (medians of the repetitions; the summaries' of %zu turns)\n", kInstruments,
                summaryRounds().size());
    std::printf("  %-40s %10s %10s\n", "", "1,000 ops", "10,000 ops");
    std::printf("  %-40s %8.3fms %8.3fms\n", "bare prepared SELECT of the operations", bareSmall, bareLarge);
    std::printf("  %-40s %8.3fms %8.3fms\n", "getPortfolioSummary", small, large);
    std::printf("  %-40s %9.2fx %9.2fx\n", "summary / bare select", DzBench::measuredRatio(small, bareSmall),
                DzBench::measuredRatio(large, bareLarge));
    // Linear growth is 10x.
    DzBench::roundsVerdictLine("cost at 10,000 / cost at 1,000, median of turns", summaryRounds(), 8.8);
    return DzBench::Verdicts::all().exitStatus();
}
