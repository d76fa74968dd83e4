// Ten years of the whole market: 1,000 shares x 2,500 sessions (2.5 million end-of-day rows)
// stored once per run through the program's own end-of-day store, one transaction per session
// with every share's bar of that day, as the daily updates write them; 20 more shares carry
// 5,000 sessions for the long-series cases. Beside a bare prepared sqlite3 SELECT into float
// arrays in the same run it measures:
//   - the first load of a 5,000-bar series including prepare() (limit 1.12x the bare select; it
//     measures 0.94-1.03, quiet and busy, and a load a fifth slower 1.18 quiet), in rounds of three
//     runs of 0.15 s a side to each repetition: runs of 0.5 s let five rounds' median wander,
//   - the first load from a fresh connection of 5,000 and 100,000 bars stored by instrument and by
//     date, each beside its bare select (limit 1.15x; 0.95-1.05, quiet and busy),
//   - a cached load of that series,
//   - a pass loading and preparing all 1,000 shares beside a bare select of the same shares' rows
//     into arrays kept until the pass ends, in a child process of its own, in rounds of 20 shares,
//     both processes held on one processor: on processors of their own each pays what its own
//     processor costs at the moment (limit 1.30x: held there it measures 1.10-1.12, quiet and busy,
//     and a pass a fifth slower 1.32-1.35). The process's resident memory over the pass must stay
//     under the cache budget + 100 MB,
//   - the memory a cached, prepared bar costs (limit 200 bytes),
//   - each look-up made at every refresh (limit 50 ms),
//   - the summary of a portfolio of 500 positions at 2,500 and 10,000 operations, the two sizes in
//     turns, one of each a turn, judged by the median of the turns' own ratios: the cost per
//     operation, 0.55-0.57 quiet and busy, is held to 0.65, under the 0.68 of a summary a fifth
//     slower at 10,000 operations.
// Every figure comes from the median processor time of the repetitions. The first load runs in
// rounds beside its select (three rounds to each of --benchmark_repetitions, one), each round one
// run of the program's side and then one of the select; the pass takes 50 rounds a pass (one
// pass, or as many as --benchmark_repetitions says). Both verdicts are the median of the rounds'
// own ratios. Exits with 1 when any limit is exceeded, a round is missing or a run failed.
// DZ_MARKET_DATABASE names a file to keep the database in between runs.

#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"
#include "bench/support/ShareEodDatabase.h"
#include "bench/support/SharedProcessor.h"
#include "controller/QuotationRecord.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "model/QuotationData.h"
#include "utilities/ApplicationOptions.h"

#include <benchmark/benchmark.h>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamAttributes>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

constexpr int kInstruments = 1000;
constexpr int kSessions = 2500;
constexpr int kLongInstruments = 20;
constexpr int kLongSessions = 5000;
constexpr int kPositions = 500;
constexpr long long kCacheBudget = 256LL * 1024 * 1024;
constexpr int kOrderedInstruments = 1000;
constexpr int kOrderedBars = 5000;
constexpr int kHugeBars = 100000;
constexpr int kHugeByInstrument = 4;
constexpr int kHugeByDate = 20;
const double kProcessBudgetMB = 400.0;
const double kFirstLoadLimit = 1.12;
// Rounds of the first load beside its select to each repetition.
const int kFirstLoadRoundsPerRun = 3;
const double kPassLimit = 1.30;
constexpr int kSharesAChunk = 20;

const char* const kPlainSelect =
    "SELECT date, open, high, low, close, volume FROM shares_eod_quotations WHERE idShare = ? ORDER BY date ASC;";

std::string shareName(int i) { return "SHARE" + std::to_string(i); }
std::string shareTicker(int i) { return "S" + std::to_string(i); }
std::string longName(int i) { return "LONG" + std::to_string(i); }
std::string longTicker(int i) { return "L" + std::to_string(i); }

long long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

long long heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

std::string price(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The database, built once per run (or kept in DZ_MARKET_DATABASE): the program's schema, the
// shares, then session after session every share's bar through storeShareEodQuotation, then
// the portfolios of the summary case.
class MarketDatabase
{
public:
    static MarketDatabase& get()
    {
        static MarketDatabase database;
        return database;
    }
    const std::string& path() const { return _Path; }

private:
    MarketDatabase()
    {
        const char* kept = std::getenv("DZ_MARKET_DATABASE");
        _Path = kept ? std::string(kept) : _Dir.filePath("database.dat").toStdString();
        if (kept && QFile::exists(QString::fromStdString(_Path))) {
            // An older file gets the current structure, as the program's start-up gives it.
            QuotationDataServer server(_Path, QuotationDataServer::Lifetime::Scoped);
            server.setPragmas();
            server.upgradeSchema();
            return;
        }
        std::fprintf(stderr, "building %d x %d + %d x %d end-of-day rows in %s\n", kInstruments, kSessions,
                     kLongInstruments, kLongSessions, _Path.c_str());
        QuotationDataServer server(_Path, QuotationDataServer::Lifetime::Scoped);
        server.setPragmas();
        server.createSchema();
        server.beginTransaction();
        for (int i = 1; i <= kInstruments; ++i)
            server.query(__LINE__, "INSERT INTO shares(name, ticker) VALUES('" + shareName(i) + "', '" + shareTicker(i)
                                       + "');");
        for (int i = 1; i <= kLongInstruments; ++i)
            server.query(__LINE__, "INSERT INTO shares(name, ticker) VALUES('" + longName(i) + "', '" + longTicker(i)
                                       + "');");
        server.endTransaction();

        const std::vector<std::string> dates = DzBench::sessionDates(boost::gregorian::date(2006, 1, 2), kLongSessions);
        const int firstMarketSession = kLongSessions - kSessions;
        for (int session = 0; session < kLongSessions; ++session) {
            server.beginTransaction();
            auto store = [&](const std::string& name, const std::string& ticker, int seed) {
                const double close = 10.0 + ((seed * 31 + session * 7) % 997) * 0.37;
                QXmlStreamAttributes a;
                a.append("name", QString::fromStdString(name));
                a.append("ticker", QString::fromStdString(ticker));
                a.append("date", QString::fromStdString(dates[session]));
                a.append("open", QString::fromStdString(price(close - 0.05)));
                a.append("high", QString::fromStdString(price(close + 0.1)));
                a.append("low", QString::fromStdString(price(close - 0.1)));
                a.append("close", QString::fromStdString(price(close)));
                a.append("volume", QString::number(1000 + (seed * 13 + session) % 100000));
                server.storeShareEodQuotation(QuotationRecord(a));
            };
            if (session >= firstMarketSession) {
                for (int i = 1; i <= kInstruments; ++i)
                    store(shareName(i), shareTicker(i), i);
            }
            for (int i = 1; i <= kLongInstruments; ++i)
                store(longName(i), longTicker(i), kInstruments + i);
            server.endTransaction();
        }

        // Two portfolios of 500 positions: 5 and 20 operations per position (two buys of 10 for
        // each sell of 5, so every position stays open), and today's price of each share.
        server.beginTransaction();
        for (int i = 1; i <= kPositions; ++i)
            server.query(__LINE__, "INSERT INTO shares_intraday_quotations( idShare, current_price, percentage_change, "
                                   "low, high, date, time ) VALUES( " + std::to_string(i)
                                       + ", 12.5, 1.0, 12, 13, '2016-03-05', '12:00:00' );");
        for (const int perPosition : {5, 20}) {
            const std::string name = "ops" + std::to_string(perPosition);
            server.query(__LINE__, "INSERT INTO portfolios( name, display_name, owner ) VALUES( '" + name + "', '"
                                       + name + "', -1 );");
            const std::string pid = server.getPortfolioId(name);
            for (int i = 1; i <= kPositions; ++i) {
                int held = 0;
                for (int k = 0; k < perPosition; ++k) {
                    const int amount = k % 3 == 2 ? -5 : 10;
                    held += amount;
                    server.query(__LINE__, "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, "
                                           "commission, notes, date, source ) VALUES( " + pid + ", "
                                               + std::to_string(i) + ", " + price(10.0 + k % 7) + ", "
                                               + std::to_string(amount) + ", 5.0, '', '" + dates[k * 100] + "', 'shrs' );");
                }
                server.query(__LINE__, "INSERT INTO shares_in_portfolios( idPortfolio, idShare, amount, average_price, "
                                       "commission, first_operation, source ) VALUES( " + pid + ", " + std::to_string(i)
                                           + ", " + std::to_string(held) + ", 11.0, 5.0, '" + dates[0] + "', 'shrs' );");
            }
        }
        server.endTransaction();
    }

    QTemporaryDir _Dir;
    std::string _Path;
};

// ----- the databases of bare inserts, in both layouts -----

double layoutClose(int share, int bar)
{
    return 10.0 + ((share * 31 + bar * 7) % 997) * 0.37;
}

const DzBench::ShareEodDatabase& orderedMarket()
{
    static const DzBench::ShareEodDatabase file(kOrderedInstruments, kOrderedBars, layoutClose);
    return file;
}

const DzBench::ShareEodDatabase& hugeByInstrument()
{
    static const DzBench::ShareEodDatabase file(kHugeByInstrument, kHugeBars, layoutClose);
    return file;
}

const DzBench::ShareEodDatabase& hugeByDate()
{
    static const DzBench::ShareEodDatabase file(kHugeByDate, kHugeBars, layoutClose, DzBench::Layout::ByDate);
    return file;
}

// What one first-load case reads: the file, how many shares it holds, their names and bars.
struct LoadCase {
    std::string path;
    int instruments;
    int firstId;
    int bars;
    std::string (*name)(int);
    std::string (*ticker)(int);
};

// Arguments: layout (0 by instrument, 1 by date) and bars (5,000 or 100,000). Five thousand bars
// by date are the long shares of the market, stored session after session among all the others.
LoadCase loadCase(int layout, int bars)
{
    if (bars == kHugeBars) {
        const DzBench::ShareEodDatabase& file = layout == 0 ? hugeByInstrument() : hugeByDate();
        return {file.path(), layout == 0 ? kHugeByInstrument : kHugeByDate, 1, kHugeBars, &DzBench::shareName,
                &DzBench::shareTicker};
    }
    if (layout == 0)
        return {orderedMarket().path(), kOrderedInstruments, 1, kOrderedBars, &DzBench::shareName,
                &DzBench::shareTicker};
    return {MarketDatabase::get().path(), kLongInstruments, kInstruments + 1, kLongSessions, &longName, &longTicker};
}

const char* layoutName(int layout)
{
    return layout == 0 ? "by instrument" : "by date";
}

std::unique_ptr<QuotationDataServer> openServer()
{
    auto server = std::make_unique<QuotationDataServer>(MarketDatabase::get().path(), QuotationDataServer::Lifetime::Scoped);
    server->setPragmas();
    return server;
}

// ----- one long series -----

void BM_PlainSelectLongSeries(benchmark::State& state)
{
    DzBench::BareDatabase db(MarketDatabase::get().path());
    DzBench::setEodPragmas(db); // the page cache of the program's connection
    DzBench::BareStatement statement(db, kPlainSelect);
    DzBench::PlainSeries series;
    for (int i = 1; i <= kLongInstruments; ++i) // the page cache filled, as the program's is
        series.read(statement.handle(), kInstruments + i);
    int next = 0;
    for (auto _ : state) {
        const int instrument = kInstruments + 1 + next++ % kLongInstruments;
        if (series.read(statement.handle(), instrument) != kLongSessions)
            state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(series.close.data());
    }
}

// The pages of the shares read next in the connection's page cache, as they are in the bare
// select's connection after its first run: loads are measured against the same warm cache, and
// the memory of a pass does not count the page cache filling.
std::unique_ptr<QuotationDataServer> openWarmServer(bool longShares = true)
{
    std::unique_ptr<QuotationDataServer> server = openServer();
    server->query(__LINE__, std::string("SELECT SUM(close), COUNT(date) FROM shares_eod_quotations WHERE idShare ")
                                + (longShares ? "> " : "<= ") + std::to_string(kInstruments) + ";");
    return server;
}

// Each iteration asks a server for a series it has not loaded before, and prepares it.
void BM_SeriesFirstLoad(benchmark::State& state)
{
    std::unique_ptr<QuotationDataServer> server = openWarmServer();
    int next = 0;
    for (auto _ : state) {
        if (next == kLongInstruments) {
            state.PauseTiming();
            server.reset(); // one server at a time: each registers itself by name
            server = openWarmServer();
            next = 0;
            state.ResumeTiming();
        }
        ++next;
        const QuotationDataPtr series =
            server->getShareQuotationData(longName(next), longTicker(next), false, QuotationData::Daily);
        series->prepare();
        if (series->size() != kLongSessions)
            state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(series->close(kLongSessions - 1));
    }
}

void BM_SeriesCachedLoad(benchmark::State& state)
{
    std::unique_ptr<QuotationDataServer> server = openServer();
    server->getShareQuotationData(longName(1), longTicker(1), false, QuotationData::Daily)->prepare();
    for (auto _ : state) {
        const QuotationDataPtr series = server->getShareQuotationData(longName(1), longTicker(1), false, QuotationData::Daily);
        if (!series->isPrepared())
            series->prepare();
        benchmark::DoNotOptimize(series->close(kLongSessions - 1));
    }
}

// ----- first loads from a fresh connection -----

// A fresh connection has read the schema and nothing else: what a first load reads is not in its
// page cache (the file is in the system's, for both sides alike).
std::unique_ptr<QuotationDataServer> openFreshServer(const std::string& path)
{
    auto server = std::make_unique<QuotationDataServer>(path, QuotationDataServer::Lifetime::Scoped);
    server->setPragmas();
    server->query(__LINE__, "SELECT COUNT(*) FROM sqlite_master;");
    return server;
}

void BM_BareFirstLoad(benchmark::State& state)
{
    const LoadCase c = loadCase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<DzBench::BareBar> bars;
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<DzBench::BareDatabase>(c.path);
        DzBench::setEodPragmas(*db);
        db->exec("SELECT COUNT(*) FROM sqlite_master;");
        bars = std::vector<DzBench::BareBar>();
        const int id = c.firstId + next++ % c.instruments;
        state.ResumeTiming();
        {
            DzBench::BareStatement statement(*db, kPlainSelect);
            if (DzBench::readBareBars(statement.handle(), id, bars) != c.bars)
                state.SkipWithError("rows lost");
            benchmark::DoNotOptimize(bars.data());
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void BM_FirstLoadFresh(benchmark::State& state)
{
    const LoadCase c = loadCase(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QuotationDataServer> server = openFreshServer(c.path);
        // The names count from 1 in each database.
        const int i = next++ % c.instruments + 1;
        state.ResumeTiming();
        {
            const QuotationDataPtr series =
                server->getShareQuotationData(c.name(i), c.ticker(i), false, QuotationData::Daily);
            series->prepare();
            if (series->size() != c.bars)
                state.SkipWithError("rows lost");
            benchmark::DoNotOptimize(series->close(c.bars - 1));
        }
        state.PauseTiming();
        server.reset();
        state.ResumeTiming();
    }
}

// ----- a pass over 1,000 shares of 5,000 bars: memory and time -----

void BM_BarePassOrdered(benchmark::State& state)
{
    std::vector<DzBench::BareBar> bars;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<DzBench::BareDatabase>(orderedMarket().path());
        DzBench::setEodPragmas(*db);
        state.ResumeTiming();
        {
            DzBench::BareStatement statement(*db, kPlainSelect);
            long long rows = 0;
            for (int i = 1; i <= kOrderedInstruments; ++i)
                rows += DzBench::readBareBars(statement.handle(), i, bars);
            if (rows != static_cast<long long>(kOrderedInstruments) * kOrderedBars)
                state.SkipWithError("rows lost");
        }
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

// The process's growth at the pass's peak, and how it splits at that moment.
struct PassMemory {
    double peakMB = 0.0;
    double seriesMB = 0.0;
    double sqliteMB = 0.0;
    double restMB = 0.0;
};
PassMemory gOrderedPass;

void BM_MarketPassOrdered(benchmark::State& state)
{
    PassMemory& memory = gOrderedPass;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QuotationDataServer> server = openFreshServer(orderedMarket().path());
        malloc_trim(0);
        const long long before = residentBytes();
        const long long sqliteBefore = sqlite3_memory_used();
        state.ResumeTiming();
        for (int i = 1; i <= kOrderedInstruments; ++i) {
            const QuotationDataPtr series = server->getShareQuotationData(DzBench::shareName(i),
                                                                          DzBench::shareTicker(i), false,
                                                                          QuotationData::Daily);
            series->prepare();
            if (series->size() != kOrderedBars)
                state.SkipWithError("rows lost");
            benchmark::DoNotOptimize(series->close(kOrderedBars - 1));
            if (i % 50 == 0) {
                const double grown = static_cast<double>(residentBytes() - before) / 1e6;
                if (grown > memory.peakMB) {
                    memory.peakMB = grown;
                    memory.seriesMB = static_cast<double>(server->seriesCacheBytes()) / 1e6;
                    memory.sqliteMB = static_cast<double>(sqlite3_memory_used() - sqliteBefore) / 1e6;
                    memory.restMB = grown - memory.seriesMB - memory.sqliteMB;
                }
            }
        }
        state.PauseTiming();
        server.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = memory.peakMB;
    state.counters["series_MB"] = memory.seriesMB;
    state.counters["sqlite_MB"] = memory.sqliteMB;
    state.counters["rest_MB"] = memory.restMB;
}

// ----- the whole market -----

// The pass (item) and the bare select (base), in processor seconds, chunk by chunk.
DzBench::PairedRounds& passRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// The bare side of the pass, in a child process of its own: a plain prepared SELECT of each share's
// rows into arrays of its own, all kept until the pass ends, as the pass keeps its series in the
// server's cache. A process of its own because SQLite's memory limit is the process's: two
// connections of one process reading by turns would take each other's page cache, which neither
// side's connection meets alone. Asked for a chunk of shares it answers with the processor seconds
// its thread took over them; asked for share 0 it lets its arrays go.
class BareMarketReader
{
public:
    BareMarketReader()
    {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return;
        std::fflush(nullptr);
        _Child = fork();
        if (_Child == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            serve(toChild[0], fromChild[1]);
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        _Requests = toChild[1];
        _Answers = fromChild[0];
        // The child's page cache filled, as the pass's connection's is, before the first chunk.
        if (_Child < 0 || read(0, 0) < 0)
            _Child = -1;
    }
    ~BareMarketReader()
    {
        if (_Child > 0) {
            close(_Requests);
            close(_Answers);
            waitpid(_Child, nullptr, 0);
        }
    }
    BareMarketReader(const BareMarketReader&) = delete;
    BareMarketReader& operator=(const BareMarketReader&) = delete;

    bool running() const { return _Child > 0; }

    // The processor seconds over shares first..last, -1 when a share lost rows or the child is gone;
    // first 0 lets the kept arrays go (the answer is then 0).
    double read(int first, int last)
    {
        const int request[2] = {first, last};
        double seconds = -1;
        if (write(_Requests, request, sizeof request) != sizeof request
            || ::read(_Answers, &seconds, sizeof seconds) != sizeof seconds)
            return -1;
        return seconds;
    }

private:
    static void serve(int requests, int answers)
    {
        DzBench::BareDatabase db(MarketDatabase::get().path());
        DzBench::setEodPragmas(db);
        DzBench::BareStatement statement(db, kPlainSelect);
        std::vector<DzBench::PlainSeries> kept;
        int request[2];
        while (::read(requests, request, sizeof request) == sizeof request) {
            double seconds = 0;
            if (request[0] == 0) {
                if (request[1] == 0) { // the page cache filled
                    DzBench::PlainSeries series;
                    for (int i = 1; i <= kInstruments; ++i)
                        series.read(statement.handle(), i);
                }
                std::vector<DzBench::PlainSeries>().swap(kept);
                malloc_trim(0);
                kept.reserve(kInstruments);
            } else {
                const double from = DzBench::processorSeconds(CLOCK_THREAD_CPUTIME_ID);
                for (int i = request[0]; i <= request[1]; ++i) {
                    kept.emplace_back();
                    if (kept.back().read(statement.handle(), i) != kSessions)
                        seconds = -1;
                }
                if (seconds == 0)
                    seconds = DzBench::processorSeconds(CLOCK_THREAD_CPUTIME_ID) - from;
            }
            if (write(answers, &seconds, sizeof seconds) != sizeof seconds)
                return;
        }
    }

    pid_t _Child = -1;
    int _Requests = -1;
    int _Answers = -1;
};

// Every share loaded and prepared once, as a search or an alert pass reads them, beside the bare
// reads of the same shares. The pass goes in chunks of kSharesAChunk shares; each chunk is a round:
// the program's loads of its shares and the bare reads of the same shares, each timed apart in
// processor time of its own thread, the side that goes first taking turns, so that the two halves
// of a round meet the same moments of a shared machine. Both sides fill memory freshly taken from
// the system, given back outside the timing before the next pass. The resident memory of this
// process is sampled after each chunk.
long long gPassPeak = 0;
bool gPassRan = false;

void BM_MarketPassRounds(benchmark::State& state)
{
    long long& peak = gPassPeak;
    // The bare reader is forked on this thread's processor and both stay there: on processors of
    // different speeds the rounds had measured 1.89 where the whole pass against the whole bare
    // select in this one process measured 1.37.
    DzBench::SharedProcessor processor;
    if (!processor.held()) {
        state.SkipWithError("the pass and the bare reader could not be kept on one processor");
        return;
    }
    BareMarketReader bare;
    if (!bare.running()) {
        state.SkipWithError("the bare reader did not start");
        return;
    }
    DzBench::Turns turns;
    for (auto _ : state) {
        std::unique_ptr<QuotationDataServer> server = openWarmServer(false);
        bare.read(0, 1);
        malloc_trim(0);
        const long long before = residentBytes();
        for (int first = 1; first <= kInstruments; first += kSharesAChunk) {
            const int last = std::min(first + kSharesAChunk - 1, kInstruments);
            const std::pair<double, double> seconds = turns.take(
                [&] {
                    return DzBench::processorSecondsOf(CLOCK_THREAD_CPUTIME_ID, [&] {
                        for (int i = first; i <= last; ++i) {
                            const QuotationDataPtr series =
                                server->getShareQuotationData(shareName(i), shareTicker(i), false, QuotationData::Daily);
                            series->prepare();
                            if (series->size() != kSessions)
                                state.SkipWithError("rows lost");
                            benchmark::DoNotOptimize(series->close(kSessions - 1));
                        }
                    });
                },
                [&] { return bare.read(first, last); });
            if (seconds.second < 0) {
                state.SkipWithError("the bare reader lost rows or stopped");
                return;
            }
            passRounds().add(seconds.first, seconds.second);
            peak = std::max(peak, residentBytes() - before);
        }
        server.reset();
    }
    gPassRan = true;
    state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

// Heap bytes per bar of prepared series held in the cache: 100 shares, 250,000 bars.
double gBytesPerBar = 0.0;

void BM_CachedBytesPerBar(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<QuotationDataServer> server = openWarmServer(false);
        server->getShareQuotationData(shareName(1), shareTicker(1), false, QuotationData::Daily)->prepare();
        malloc_trim(0);
        const long long before = heapBytes();
        for (int i = 2; i <= 101; ++i)
            server->getShareQuotationData(shareName(i), shareTicker(i), false, QuotationData::Daily)->prepare();
        gBytesPerBar = static_cast<double>(heapBytes() - before) / (100.0 * kSessions);
    }
    state.counters["bytes_per_bar"] = gBytesPerBar;
}

// ----- look-ups of every refresh -----

void BM_ShareLastEodDates(benchmark::State& state)
{
    std::unique_ptr<QuotationDataServer> server = openServer();
    for (auto _ : state) {
        if (server->getShareLastEodDates(false)->size() != kInstruments + kLongInstruments)
            state.SkipWithError("rows lost");
    }
}

void BM_ShareCountsByLastEodDate(benchmark::State& state)
{
    std::unique_ptr<QuotationDataServer> server = openServer();
    for (auto _ : state) {
        if (server->getShareCountsByLastEodDate(false)->size() != 1)
            state.SkipWithError("wrong count");
    }
}

void BM_LatestShareEodDate(benchmark::State& state)
{
    std::unique_ptr<QuotationDataServer> server = openServer();
    for (auto _ : state)
        benchmark::DoNotOptimize(server->getLatestShareEodDate());
}

void BM_LastShareEodSession(benchmark::State& state)
{
    std::unique_ptr<QuotationDataServer> server = openServer();
    for (auto _ : state)
        benchmark::DoNotOptimize(server->getLastShareEodSession());
}

void BM_ShareLastEodDateOfOne(benchmark::State& state)
{
    std::unique_ptr<QuotationDataServer> server = openServer();
    for (auto _ : state)
        benchmark::DoNotOptimize(server->getShareLastEodDate(shareName(500), shareTicker(500)));
}

// ----- portfolio summary -----

DzBench::PairedRounds& summaryRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// The summary of the portfolio of 10,000 operations and of the one of 2,500, one of each a turn.
void BM_SummariesInTurns(benchmark::State& state)
{
    std::unique_ptr<QuotationDataServer> server = openServer();
    int largePositions = 0;
    int smallPositions = 0;
    DzBench::Turns turns;
    for (auto _ : state) {
        if (!DzBench::takeTurn(
                state, turns, summaryRounds(), [&] { largePositions = server->getPortfolioSummary("ops20")->size(); },
                [&] { smallPositions = server->getPortfolioSummary("ops5")->size(); }))
            return;
        if (largePositions != kPositions || smallPositions != kPositions) {
            state.SkipWithError("positions lost");
            return;
        }
    }
}

// The cases in the order they run. The first load beside the plain select of the long series runs
// in rounds (DzBench::pairInRounds, three without --benchmark_repetitions); the pass over every
// share times its own rounds, one pass without --benchmark_repetitions; the other cases take the
// command line's repetitions as given.
void registerCases(int rounds)
{
    DzBench::pairInRounds(
        rounds * kFirstLoadRoundsPerRun, "BM_SeriesFirstLoad", BM_SeriesFirstLoad, "BM_PlainSelectLongSeries",
        BM_PlainSelectLongSeries,
        [](benchmark::internal::Benchmark* run) { run->Unit(benchmark::kMillisecond)->MinTime(0.15); });
    benchmark::RegisterBenchmark("BM_SeriesCachedLoad", BM_SeriesCachedLoad)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.5);
    benchmark::RegisterBenchmark("BM_BarePassOrdered", BM_BarePassOrdered)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_MarketPassOrdered", BM_MarketPassOrdered)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_MarketPassRounds", BM_MarketPassRounds)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(rounds);
    benchmark::RegisterBenchmark("BM_CachedBytesPerBar", BM_CachedBytesPerBar)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    for (const auto& lookUp : {std::make_pair("BM_ShareLastEodDates", BM_ShareLastEodDates),
                               std::make_pair("BM_ShareCountsByLastEodDate", BM_ShareCountsByLastEodDate),
                               std::make_pair("BM_LatestShareEodDate", BM_LatestShareEodDate),
                               std::make_pair("BM_LastShareEodSession", BM_LastShareEodSession),
                               std::make_pair("BM_ShareLastEodDateOfOne", BM_ShareLastEodDateOfOne)})
        benchmark::RegisterBenchmark(lookUp.first, lookUp.second)->Unit(benchmark::kMillisecond)->MinTime(0.2);
    benchmark::RegisterBenchmark("BM_SummariesInTurns", BM_SummariesInTurns)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.4);
}

// The first loads from a fresh connection and their bare selects in rounds (DzBench::pairInRounds):
// each round runs every case on both sides, the bare select right before its first load; the
// verdict is the median of the rounds' own ratios.
void registerFirstLoadRounds(int rounds)
{
    std::vector<DzBench::RoundCase> round;
    for (const int layout : {0, 1}) {
        for (const int bars : {kOrderedBars, kHugeBars}) {
            const auto settings = [layout, bars](benchmark::internal::Benchmark* run) {
                run->Args({layout, bars})->Unit(benchmark::kMillisecond)->MinTime(0.3);
            };
            round.push_back({"BM_BareFirstLoad", BM_BareFirstLoad, settings});
            round.push_back({"BM_FirstLoadFresh", BM_FirstLoadFresh, settings});
        }
    }
    DzBench::pairInRounds(rounds, round);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    registerCases(DzBench::repetitionsOr(argc, argv, 1));
    registerFirstLoadRounds(DzBench::repetitionsOr(argc, argv, 1));
    DzBench::setUpSummaryOptions();
    MarketDatabase::get(); // built before any timing
    orderedMarket();
    hugeByInstrument();
    hugeByDate();
    // Every case runs on one thread: processor time, so that the other jobs of a shared machine
    // do not count.
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n%d shares x %d sessions (+ %d x %d); every figure the median of its repetitions\n", kInstruments,
                kSessions, kLongInstruments, kLongSessions);
    const double cached = reporter.time("BM_SeriesCachedLoad");
    std::printf("  plain SELECT of %d bars into float arrays   %s\n", kLongSessions,
                reporter.describe("BM_PlainSelectLongSeries").c_str());
    std::printf("  first load + prepare()                      %s\n", reporter.describe("BM_SeriesFirstLoad").c_str());
    // Judged round by round, as the pass below: each round's two runs came one right after the other.
    DzBench::roundsVerdictLine("first load with prepare() / plain SELECT",
                               DzBench::pairedRounds(reporter, "BM_SeriesFirstLoad", "BM_PlainSelectLongSeries"),
                               kFirstLoadLimit);
    if (cached > 0)
        std::printf("  cached load                                 %s\n", reporter.describe("BM_SeriesCachedLoad").c_str());

    for (const int layout : {0, 1}) {
        for (const int bars : {kOrderedBars, kHugeBars}) {
            const std::string args = "/" + std::to_string(layout) + "/" + std::to_string(bars);
            const double bare = reporter.time("BM_BareFirstLoad" + args);
            const double load = reporter.time("BM_FirstLoadFresh" + args);
            std::printf("  %d bars %-13s, fresh connection: bare SELECT into structs %s\n", bars, layoutName(layout),
                        reporter.describe("BM_BareFirstLoad" + args).c_str());
            std::printf("  %d bars %-13s, fresh connection: first load + prepare()   %s\n", bars, layoutName(layout),
                        reporter.describe("BM_FirstLoadFresh" + args).c_str());
            std::printf("  %d bars %-13s, ratio of the medians %.3fx\n", bars, layoutName(layout),
                        DzBench::measuredRatio(load, bare));
            // Judged round by round: each round's two sides ran one right after the other.
            const std::string what = "first load, " + std::to_string(bars) + " bars " + layoutName(layout) + " / bare";
            DzBench::roundsVerdictLine(
                what, DzBench::pairedRounds(reporter, "BM_FirstLoadFresh" + args, "BM_BareFirstLoad" + args), 1.15);
        }
    }

    const double barePass = reporter.time("BM_BarePassOrdered");
    const double orderedPass = reporter.time("BM_MarketPassOrdered");
    if (barePass > 0 && orderedPass > 0) {
        std::printf("  %d shares x %d bars by instrument, fresh connection:\n", kOrderedInstruments, kOrderedBars);
        std::printf("    bare SELECT of every share into structs  %s\n", reporter.describe("BM_BarePassOrdered").c_str());
        std::printf("    pass, load + prepare()                   %s\n", reporter.describe("BM_MarketPassOrdered").c_str());
        std::printf("    pass / bare                              %.3fx\n", orderedPass / barePass);
        std::printf("    memory at the peak: series cache %.1f MB, SQLite %.1f MB, the rest %.1f MB\n",
                    gOrderedPass.seriesMB, gOrderedPass.sqliteMB, gOrderedPass.restMB);
    }
    DzBench::verdictLine("process growth over the pass (peak)", orderedPass > 0 ? gOrderedPass.peakMB : std::nan(""),
                         kProcessBudgetMB, " MB");

    const DzBench::PairedRounds& passes = passRounds();
    const bool passed = gPassRan && !passes.empty();
    std::printf("  %d shares a round, %zu rounds:\n", kSharesAChunk, passes.size());
    std::printf("    plain SELECT of the shares' rows, kept    %.3f ms (median)\n", passes.baseMedianMs());
    std::printf("    pass over the shares, load + prepare()    %.3f ms (median)\n", passes.itemMedianMs());
    // Judged round by round: each round's two halves came one right after the other.
    DzBench::verdictLine("pass over every share / plain SELECT", passed ? passes.ratioMedian() : std::nan(""),
                         kPassLimit, "x");
    DzBench::verdictLine("resident memory added by the pass (peak)",
                         passed ? gPassPeak / (1024.0 * 1024.0) : std::nan(""),
                         static_cast<double>(kCacheBudget / (1024 * 1024) + 100), " MB");
    DzBench::verdictLine("heap bytes per cached, prepared bar", gBytesPerBar > 0 ? gBytesPerBar : std::nan(""), 200.0,
                         " B");

    for (const char* name : {"BM_ShareLastEodDates", "BM_ShareCountsByLastEodDate", "BM_LatestShareEodDate",
                             "BM_LastShareEodSession", "BM_ShareLastEodDateOfOne"}) {
        const double t = reporter.time(name);
        DzBench::verdictLine(name, t > 0 ? t : std::nan(""), 50.0, " ms");
    }

    std::printf(
        "  summary of %d positions, medians of %zu turns: 2,500 operations %.3f ms, 10,000 operations %.3f ms\n",
        kPositions, summaryRounds().size(), summaryRounds().baseMedianMs(), summaryRounds().itemMedianMs());
    // Four times the operations for four times the time is a ratio of 1 per operation.
    DzBench::verdictLine("summary cost per operation, 10,000 vs 2,500, median of turns",
                         summaryRounds().ratioMedian() / 4.0, 0.65, "x");
    std::printf("    the rounds' own ratios: %s\n", summaryRounds().describeRatios().c_str());
    return DzBench::Verdicts::all().exitStatus();
}
