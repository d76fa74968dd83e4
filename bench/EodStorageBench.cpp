// 250,000 end-of-day records of 1,000 shares (250 sessions each, one reply per share) stored in
// one transaction through QuotationDataServer::storeShareEodQuotation, beside a bare prepared
// sqlite3 insert of the same rows into the same schema. The store does what a reply needs: reads
// the attribute set, checks the numbers, finds the share and the bar of the date, then writes.
// The two in processor time, in rounds that take them in turn (as many as --benchmark_repetitions
// says, one without it), the store first; prints both times and the median of the rounds' own
// ratios, on which the verdict's limit is 1.48: the store measures 1.12-1.33, quiet and busy, and
// 1.57 quiet with a fifth more processor time spent on the store's side.
//
// Then a whole market's history: 2,500,000 records of 10,000 shares (250 sessions each) stored in
// one transaction as the reply reader hands them over (the attributes of a row read from the
// reply's bytes, QuotationRecord over a ReplyAttributeList), beside the bare prepared insert of the
// same rows. Both in processor time, in rounds that take the two in turn (five, or as many as
// --benchmark_repetitions gives), each side run once a round; the verdict is on the median of the
// rounds' own ratios, limit 1.28: the store measures 1.06-1.22, quiet and busy, and a store a fifth
// slower 1.37 quiet. The benchmark exits with 1 when a verdict is over its limit or not judged, or
// a run failed.

#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"
#include "controller/QuotationRecord.h"
#include "controller/dataserver/QuotationDataServer.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QXmlAttributes>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

constexpr int kInstruments = 1000;
constexpr int kSessions = 250;
constexpr int kRecords = kInstruments * kSessions;
constexpr double kEodLimit = 1.48;

struct Bar {
    int instrument;
    int session;
    int price;
};

// Values are taken from small pools, as a reply repeats them, so the prepared input stays small.
struct Pools {
    std::vector<std::string> names, tickers, dates, prices, volumes;
    std::vector<QString> qNames, qTickers, qDates, qPrices, qVolumes;
};

const Pools& pools()
{
    static const Pools p = [] {
        Pools p;
        for (int i = 0; i < kInstruments; ++i) {
            p.names.push_back("SHARE" + std::to_string(i));
            p.tickers.push_back("S" + std::to_string(i));
        }
        for (int d = 0; d < kSessions; ++d) {
            char date[16];
            std::snprintf(date, sizeof date, "2011-%02d-%02d", 1 + d / 28 % 12, 1 + d % 28);
            p.dates.push_back(date);
        }
        for (int v = 0; v < 997; ++v) {
            char price[16];
            std::snprintf(price, sizeof price, "%.2f", 10.0 + v * 0.37);
            p.prices.push_back(price);
            p.volumes.push_back(std::to_string(1000 + v * 13));
        }
        auto toQ = [](const std::vector<std::string>& from, std::vector<QString>& to) {
            for (const std::string& s : from)
                to.push_back(QString::fromStdString(s));
        };
        toQ(p.names, p.qNames);
        toQ(p.tickers, p.qTickers);
        toQ(p.dates, p.qDates);
        toQ(p.prices, p.qPrices);
        toQ(p.volumes, p.qVolumes);
        return p;
    }();
    return p;
}

// The whole market: 10,000 shares of 250 sessions, the prices and dates of the pools above.
constexpr int kMarketInstruments = 10000;
constexpr int kMarketRecords = kMarketInstruments * kSessions;
constexpr double kMarketLimit = 1.28;

struct MarketPools {
    std::vector<std::string> names, tickers;
};

const MarketPools& marketPools()
{
    static const MarketPools p = [] {
        MarketPools p;
        for (int i = 0; i < kMarketInstruments; ++i) {
            p.names.push_back("SHARE" + std::to_string(i));
            p.tickers.push_back("S" + std::to_string(i));
        }
        return p;
    }();
    return p;
}

const std::vector<Bar>& bars()
{
    static const std::vector<Bar> all = [] {
        std::vector<Bar> v;
        v.reserve(kRecords);
        for (int i = 0; i < kInstruments; ++i)
            for (int d = 0; d < kSessions; ++d)
                v.push_back({i, d, (i * 31 + d * 7) % 997});
        return v;
    }();
    return all;
}

const std::vector<QXmlAttributes>& records()
{
    static const std::vector<QXmlAttributes> all = [] {
        const Pools& p = pools();
        const QString name("name"), ticker("ticker"), date("date"), open("open"), high("high"), low("low"),
            close("close"), volume("volume");
        std::vector<QXmlAttributes> v;
        v.reserve(kRecords);
        for (const Bar& b : bars()) {
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            QXmlAttributes a;
            QT_WARNING_POP
            a.append(name, QString(), name, p.qNames[b.instrument]);
            a.append(ticker, QString(), ticker, p.qTickers[b.instrument]);
            a.append(date, QString(), date, p.qDates[b.session]);
            a.append(open, QString(), open, p.qPrices[b.price]);
            a.append(high, QString(), high, p.qPrices[(b.price + 3) % 997]);
            a.append(low, QString(), low, p.qPrices[(b.price + 994) % 997]);
            a.append(close, QString(), close, p.qPrices[(b.price + 1) % 997]);
            a.append(volume, QString(), volume, p.qVolumes[b.price]);
            v.push_back(a);
        }
        return v;
    }();
    return all;
}

// A new database of the program's schema and pragmas, with the first `instruments` shares.
std::unique_ptr<QuotationDataServer> freshDatabase(const QTemporaryDir& dir, int instruments = kInstruments)
{
    auto server = std::make_unique<QuotationDataServer>(dir.filePath("database.dat").toStdString(),
                                                        QuotationDataServer::Lifetime::Scoped);
    server->setPragmas();
    server->createSchema();
    server->beginTransaction();
    for (int i = 0; i < instruments; ++i)
        server->query(__LINE__, "INSERT INTO shares(name, ticker) VALUES(?, ?);",
                      {marketPools().names[i], marketPools().tickers[i]});
    server->endTransaction();
    return server;
}

// The bare prepared insert of the bars that forEachBar hands to the function it is given
// (instrument, session, price of the pools), into a database of the first `instruments` shares.
template <typename ForEachBar>
void timeBareInsert(benchmark::State& state, int instruments, ForEachBar forEachBar)
{
    const Pools& p = pools();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        freshDatabase(dir, instruments).reset();
        auto db = std::make_unique<DzBench::BareDatabase>(dir.filePath("database.dat").toStdString());
        DzBench::setEodPragmas(*db);
        state.ResumeTiming();

        db->exec("BEGIN TRANSACTION;");
        {
            DzBench::BareStatement insert(*db, DzBench::shareEodInsert());
            forEachBar([&](int instrument, int session, int price) {
                insert.bind(1, instrument + 1)
                    .bind(2, p.dates[session])
                    .bind(3, p.prices[price])
                    .bind(4, p.prices[(price + 3) % 997])
                    .bind(5, p.prices[(price + 994) % 997])
                    .bind(6, p.prices[(price + 1) % 997])
                    .bind(7, p.volumes[price]);
                if (!insert.step())
                    state.SkipWithError(db->error());
            });
        }
        db->exec("END TRANSACTION;");

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void BM_BarePreparedInsert(benchmark::State& state)
{
    timeBareInsert(state, kInstruments, [](auto&& insert) {
        for (const Bar& b : bars())
            insert(b.instrument, b.session, b.price);
    });
}

void BM_StoreShareEodQuotation(benchmark::State& state)
{
    const std::vector<QXmlAttributes>& input = records();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        std::unique_ptr<QuotationDataServer> server = freshDatabase(dir);
        state.ResumeTiming();

        server->beginTransaction();
        for (const QXmlAttributes& record : input)
            server->storeShareEodQuotation(record);
        server->endTransaction();

        state.PauseTiming();
        if (server->query(__LINE__, "SELECT COUNT(*) AS n FROM shares_eod_quotations;")->row(0)->get("n") !=
            std::to_string(kRecords))
            state.SkipWithError("rows lost");
        server.reset();
        state.ResumeTiming();
    }
}

// The settings of the rounds' cases: milliseconds, a fixed count of iterations.
DzBench::RoundSettings iterations(int count)
{
    return [count](benchmark::internal::Benchmark* run) { run->Unit(benchmark::kMillisecond)->Iterations(count); };
}

// The price of a market record, from the pools' 997 prices.
int marketPrice(int instrument, int session)
{
    return (instrument * 31 + session * 7) % 997;
}

void BM_MarketBareInsert(benchmark::State& state)
{
    timeBareInsert(state, kMarketInstruments, [](auto&& insert) {
        for (int i = 0; i < kMarketInstruments; ++i)
            for (int d = 0; d < kSessions; ++d)
                insert(i, d, marketPrice(i, d));
    });
}

void BM_MarketStore(benchmark::State& state)
{
    const Pools& p = pools();
    const MarketPools& m = marketPools();
    ReplyAttributeList item;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        std::unique_ptr<QuotationDataServer> server = freshDatabase(dir, kMarketInstruments);
        state.ResumeTiming();

        server->beginTransaction();
        for (int i = 0; i < kMarketInstruments; ++i) {
            for (int d = 0; d < kSessions; ++d) {
                const int price = marketPrice(i, d);
                item.clear();
                item.add("name", m.names[i]);
                item.add("ticker", m.tickers[i]);
                item.add("date", p.dates[d]);
                item.add("open", p.prices[price]);
                item.add("high", p.prices[(price + 3) % 997]);
                item.add("low", p.prices[(price + 994) % 997]);
                item.add("close", p.prices[(price + 1) % 997]);
                item.add("volume", p.volumes[price]);
                server->storeShareEodQuotation(QuotationRecord(item));
            }
        }
        server->endTransaction();

        state.PauseTiming();
        if (server->query(__LINE__, "SELECT COUNT(*) AS n FROM shares_eod_quotations;")->row(0)->get("n") !=
            std::to_string(kMarketRecords))
            state.SkipWithError("rows lost");
        server.reset();
        state.ResumeTiming();
    }
}


} // namespace

int main(int argc, char** argv)
{
    records(); // built before timing
    marketPools();
    // In rounds (DzBench::pairInRounds): the store before its bare insert, the market's bare insert
    // before its store.
    DzBench::pairInRounds(DzBench::repetitionsOr(argc, argv, 1), "BM_StoreShareEodQuotation", BM_StoreShareEodQuotation,
                          "BM_BarePreparedInsert", BM_BarePreparedInsert, iterations(3));
    DzBench::pairInRounds(DzBench::repetitionsOr(argc, argv, 5), "BM_MarketBareInsert", BM_MarketBareInsert,
                          "BM_MarketStore", BM_MarketStore, iterations(1));
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\n%d end-of-day records of %d shares in one transaction: storeShareEodQuotation %s, bare prepared "
                "insert %s\n",
                kRecords, kInstruments, reporter.describe("BM_StoreShareEodQuotation").c_str(),
                reporter.describe("BM_BarePreparedInsert").c_str());
    DzBench::roundsVerdictLine("storeShareEodQuotation / bare prepared insert",
                               DzBench::pairedRounds(reporter, "BM_StoreShareEodQuotation", "BM_BarePreparedInsert"),
                               kEodLimit);
    std::printf("\nprocessor time, %d end-of-day records of %d shares in one transaction: storeShareEodQuotation %s, "
                "bare prepared insert %s\n",
                kMarketRecords, kMarketInstruments, reporter.describe("BM_MarketStore").c_str(),
                reporter.describe("BM_MarketBareInsert").c_str());
    DzBench::roundsVerdictLine("market store / bare prepared insert, median of rounds",
                               DzBench::pairedRounds(reporter, "BM_MarketStore", "BM_MarketBareInsert"), kMarketLimit);
    return DzBench::Verdicts::all().exitStatus();
}
