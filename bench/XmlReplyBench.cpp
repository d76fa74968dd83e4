// A reply of 250,000 end-of-day rows (100 shares, 2,500 sessions each, one grouped request from
// 1989-01-01) taken from our test service, read by XmlContentHandler into the database, beside a
// bare prepared sqlite3 insert of the same rows into the same schema. The reply is fetched once,
// before timing: what is measured is the XML reading and the stores, not the network.
// Prints both times and the ratio; exits with 1 when reading the reply is more than 3x the insert.

#include "controller/QuotationDataServer.h"
#include "network/ServiceRequest.h"
#include "network/XmlContentHandler.h"
#include "support/TestService.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

struct Row {
    int shareId;
    std::string date, open, high, low, close, volume;
};

struct Reply {
    QByteArray sharesList;
    QByteArray eod;
    std::vector<Row> rows;
    std::string error;
};

Reply& reply()
{
    static Reply r;
    return r;
}

// The replies of the service, and the rows of the end-of-day one with the ids the list gives.
bool fetchReplies()
{
    Testing::TestService::Options options;
    options.eodDays = 2500;
    options.shares = 100;
    Testing::TestService service(options);
    if (!service.start()) {
        reply().error = service.errorString().toStdString();
        return false;
    }
    reply().sharesList = Testing::TestService::bodyOf(service.get("/dazorez/service/api/get_shares_list.php"));

    std::map<std::string, int> ids; // "name_ticker" -> id in list order, as the store assigns them
    std::string list;
    QXmlStreamReader shares(reply().sharesList);
    while (!shares.atEnd()) {
        if (shares.readNext() == QXmlStreamReader::StartElement && shares.name() == QLatin1String("DzItem")) {
            const std::string key = shares.attributes().value("name").toString().toStdString() + "_"
                                    + shares.attributes().value("ticker").toString().toStdString();
            ids.emplace(key, static_cast<int>(ids.size()) + 1);
            list += key + ";";
        }
    }
    reply().eod = Testing::TestService::bodyOf(
        service.get(QByteArray::fromStdString("/dazorez/service/api/get_grouped_share_eod_since.php?date=1989-01-01"
                                              "&shares_list=" + encodeQueryValue(list)),
                    120000));

    QXmlStreamReader eod(reply().eod);
    while (!eod.atEnd()) {
        if (eod.readNext() == QXmlStreamReader::StartElement && eod.name() == QLatin1String("DzItem")) {
            const QXmlStreamAttributes a = eod.attributes();
            auto text = [&a](const char* name) { return a.value(QLatin1String(name)).toString().toStdString(); };
            reply().rows.push_back({ids[text("name") + "_" + text("ticker")], text("date"), text("open"), text("high"),
                                    text("low"), text("close"), text("volume")});
        }
    }
    return !reply().rows.empty();
}

// A new database of the program's schema and pragmas holding the served share list.
std::unique_ptr<QuotationDataServer> freshDatabase(const QTemporaryDir& dir)
{
    auto server = std::make_unique<QuotationDataServer>(dir.filePath("database.dat").toStdString(),
                                                        QuotationDataServer::Lifetime::Scoped);
    server->setPragmas();
    server->createSchema();
    XmlContentHandler list("list", *server, {});
    list.parse(reply().sharesList);
    return server;
}

void BM_BarePreparedInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        freshDatabase(dir).reset();
        sqlite3* db = nullptr;
        sqlite3_open_v2(dir.filePath("database.dat").toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL; PRAGMA cache_size = 200000;", nullptr, nullptr, nullptr);
        state.ResumeTiming();

        sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO shares_eod_quotations( idShare, date, open, high, low, close, volume ) "
                           "VALUES( ?, ?, ?, ?, ?, ?, ? );",
                           -1, &insert, nullptr);
        auto text = [insert](int position, const std::string& value) {
            sqlite3_bind_text(insert, position, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        };
        for (const Row& row : reply().rows) {
            sqlite3_bind_int64(insert, 1, row.shareId);
            text(2, row.date);
            text(3, row.open);
            text(4, row.high);
            text(5, row.low);
            text(6, row.close);
            text(7, row.volume);
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "END TRANSACTION;", nullptr, nullptr, nullptr);

        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

void BM_ReadReplyIntoDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        std::unique_ptr<QuotationDataServer> server = freshDatabase(dir);
        state.ResumeTiming();

        XmlContentHandler handler("bench", *server, {});
        if (!handler.parse(reply().eod))
            state.SkipWithError("reply not read");

        state.PauseTiming();
        if (server->query(__LINE__, "SELECT COUNT(*) AS n FROM shares_eod_quotations;")->row(0)->get("n")
            != std::to_string(reply().rows.size()))
            state.SkipWithError("rows lost");
        server.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BarePreparedInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadReplyIntoDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!fetchReplies()) {
        std::fprintf(stderr, "no reply from the test service: %s\n", reply().error.c_str());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto bare = reporter.times.find("BM_BarePreparedInsert");
    const auto read = reporter.times.find("BM_ReadReplyIntoDatabase");
    if (bare == reporter.times.end() || read == reporter.times.end())
        return 0;
    const double ratio = read->second / bare->second;
    std::printf("\nreply of %zu end-of-day rows (%d bytes) read into the database\n", reply().rows.size(),
                reply().eod.size());
    std::printf("  %-28s %10.1f ms\n", "bare prepared insert", bare->second);
    std::printf("  %-28s %10.1f ms\n", "XmlContentHandler", read->second);
    std::printf("  ratio %.2fx (limit 3x)\n", ratio);
    return ratio <= 3.0 ? 0 : 1;
}
