// A reply of 250,000 end-of-day rows (100 shares, 2,500 sessions each, one grouped request from
// 1989-01-01) taken from our test service, read by XmlContentHandler into the database, beside a
// bare prepared sqlite3 insert of the same rows into the same schema. The reply is fetched once,
// before timing: what is measured is the XML reading and the stores, not the network.
// Each round (five, or as many as --benchmark_repetitions says) reads the whole reply into a new
// database, fed in 50 pieces as the network hands it over, and inserts its rows bare into another
// in 50 parts, the two taking turns piece by piece; each side's processor time is the sum of its
// own pieces. Prints both sides' medians and judges the median of the rounds' own ratios; exits
// with 1 when reading the reply takes more than 1.3x the insert by that measure. A round before
// the five, not counted, pays for what the process sets up once.
//
// Times on a shared machine wander; instructions do not. "--once=<shares>x<days>" fetches a reply
// of that size, runs the bare insert and the reading once each into fresh databases and exits, for
// counting under callgrind (the two counted calls are kept out of line):
//   valgrind --tool=callgrind --toggle-collect='*bareInsertOnce*' --toggle-collect='*readReplyOnce*'
//       bench_XmlReplyBench --once=20x500
//   callgrind_annotate --inclusive=yes callgrind.out.<pid> | grep -E 'bareInsertOnce|readReplyOnce'
//
// "--download=<shares>x<days>" makes the first download of such a market the way the program does
// it: the share list, then every share's history in one grouped request through
// DataDownloader::httpsGet, over TLS from the test service. It prints the peak memory of the
// process during the download and the program's CPU time beside a bare prepared insert of the
// rows it stored; exits with 1 when the peak is 300 MB or more or the CPU time over 2x the insert.

#include "bench/support/BenchSupport.h"
#include "bench/support/FreshDatabase.h"
#include "bench/support/Repetitions.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "network/DataDownloader.h"
#include "network/ServerManager.h"
#include "network/ServiceRequest.h"
#include "network/ServiceSettings.h"
#include "network/XmlContentHandler.h"
#include "support/TestService.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <malloc.h>

#include <cstdio>
#include <fstream>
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
bool fetchReplies(int shares, int days)
{
    Testing::TestService::Options options;
    options.eodDays = days;
    options.shares = shares;
    Testing::TestService service(options);
    if (!service.start()) {
        reply().error = service.errorString().toStdString();
        return false;
    }
    reply().sharesList = Testing::TestService::bodyOf(service.get("/dazorez/service/api/get_shares_list.php"));

    std::map<std::string, int> ids; // "name_ticker" -> id in list order, as the store assigns them
    std::string list;
    QXmlStreamReader sharesReader(reply().sharesList);
    while (!sharesReader.atEnd()) {
        if (sharesReader.readNext() == QXmlStreamReader::StartElement &&
            sharesReader.name() == QLatin1String("DzItem")) {
            const std::string key = sharesReader.attributes().value("name").toString().toStdString() + "_" +
                                    sharesReader.attributes().value("ticker").toString().toStdString();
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
    std::unique_ptr<QuotationDataServer> server = DzBench::freshProgramDatabase(dir);
    XmlContentHandler list("list", *server, {});
    list.parse(reply().sharesList);
    return server;
}

// The reply's rows from first up to end through the bare insert; false when one is refused.
bool insertBare(DzBench::BareStatement& insert, std::size_t first, std::size_t end)
{
    bool inserted = true;
    for (std::size_t i = first; i < end; ++i) {
        const Row& row = reply().rows[i];
        insert.bind(1, row.shareId)
            .bind(2, row.date)
            .bind(3, row.open)
            .bind(4, row.high)
            .bind(5, row.low)
            .bind(6, row.close)
            .bind(7, row.volume);
        inserted = insert.step() && inserted;
    }
    return inserted;
}

// Both counted calls report a failure as text; nullptr when all went well.
__attribute__((noinline)) const char* bareInsertOnce(DzBench::BareDatabase& db)
{
    const char* failure = nullptr;
    db.exec("BEGIN TRANSACTION;");
    {
        DzBench::BareStatement insert(db, DzBench::shareEodInsert());
        if (!insertBare(insert, 0, reply().rows.size()))
            failure = db.error();
    }
    db.exec("END TRANSACTION;");
    return failure;
}

__attribute__((noinline)) const char* readReplyOnce(QuotationDataServer& server)
{
    XmlContentHandler handler("bench", server, {});
    return handler.parse(reply().eod) ? nullptr : "reply not read";
}

bool allRowsStored(QuotationDataServer& server)
{
    return server.query(__LINE__, "SELECT COUNT(*) AS n FROM shares_eod_quotations;")->row(0)->get("n") ==
           std::to_string(reply().rows.size());
}

constexpr double kReadLimit = 1.3;
// On a loaded machine a run's processor time swings by up to twice within seconds as other work
// comes and goes, so two runs of a second each, one after the other, may meet different
// machines. Pieces of ten to twenty milliseconds, taken in turns, meet the same one.
constexpr int kPiecesPerSide = 50;

struct RoundTimes {
    double reply = 0; // processor seconds
    double bare = 0;
};

// The reply (item) beside the bare insert (base), round by round.
DzBench::PairedRounds& roundTimes()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// One round: the reply fed to the handler in pieces, as it comes from the network, and the bare
// insert of its rows in as many parts, taken in turns, each on a new database. Each side's time is
// the processor time of its own pieces. Nullptr when all went well, else what went wrong; the
// benchmark's timer (when one is given) runs only while the pieces do.
const char* interleavedRound(benchmark::State* state, RoundTimes& times)
{
    QTemporaryDir bareDir;
    QTemporaryDir readDir;
    std::unique_ptr<DzBench::BareDatabase> bare = DzBench::freshBareDatabase(bareDir, freshDatabase);
    std::unique_ptr<QuotationDataServer> server = freshDatabase(readDir);
    const std::vector<Row>& rows = reply().rows;
    const QByteArray& eod = reply().eod;
    bool read = false;
    {
        XmlContentHandler handler("bench", *server, {});
        DzBench::BareStatement insert(*bare, DzBench::shareEodInsert());
        if (state)
            state->ResumeTiming();
        double from = DzBench::processorSeconds();
        bare->exec("BEGIN TRANSACTION;");
        for (int piece = 0; piece < kPiecesPerSide; ++piece) {
            if (!insertBare(insert, rows.size() * piece / kPiecesPerSide, rows.size() * (piece + 1) / kPiecesPerSide)) {
                if (state)
                    state->PauseTiming();
                // The bare database is closed on the way out, and its message with it.
                static std::string refused;
                refused = bare->error();
                return refused.c_str();
            }
            if (piece == kPiecesPerSide - 1)
                bare->exec("END TRANSACTION;");
            double to = DzBench::processorSeconds();
            times.bare += to - from;
            from = to;

            const auto firstByte = static_cast<int>(static_cast<long long>(eod.size()) * piece / kPiecesPerSide);
            const auto endByte = static_cast<int>(static_cast<long long>(eod.size()) * (piece + 1) / kPiecesPerSide);
            handler.feed(eod.mid(firstByte, endByte - firstByte));
            if (piece == kPiecesPerSide - 1)
                read = handler.end();
            to = DzBench::processorSeconds();
            times.reply += to - from;
            from = to;
        }
        if (state)
            state->PauseTiming();
    }
    if (!read)
        return "reply not read";
    if (!allRowsStored(*server))
        return "rows lost";
    return nullptr;
}

void BM_ReplyBesideBareInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        RoundTimes times;
        if (const char* failure = interleavedRound(&state, times)) {
            // A skipped run may not touch its timer again.
            state.SkipWithError(failure);
            break;
        }
        roundTimes().add(times.reply, times.bare);
        state.counters["reply_ms"] = times.reply * 1e3;
        state.counters["bare_ms"] = times.bare * 1e3;
        state.ResumeTiming();
    }
}

// "--once=<shares>x<days>": each counted call once, then exit.
// "<shares>x<days>" of the command line; false (with the usage printed) when it is not that.
bool marketSize(const std::string& size, const char* option, int& shares, int& days)
{
    const std::size_t x = size.find('x');
    shares = x == std::string::npos ? 0 : std::atoi(size.substr(0, x).c_str());
    days = x == std::string::npos ? 0 : std::atoi(size.substr(x + 1).c_str());
    if (shares < 1 || days < 1) {
        std::fprintf(stderr, "usage: %s=<shares>x<days>\n", option);
        return false;
    }
    return true;
}

int runOnce(const std::string& size)
{
    int shares = 0, days = 0;
    if (!marketSize(size, "--once", shares, days))
        return 2;
    if (!fetchReplies(shares, days)) {
        std::fprintf(stderr, "no reply from the test service: %s\n", reply().error.c_str());
        return 1;
    }
    QTemporaryDir bareDir;
    std::unique_ptr<DzBench::BareDatabase> bare = DzBench::freshBareDatabase(bareDir, freshDatabase);
    const char* bareFailure = bareInsertOnce(*bare);
    bare.reset();

    QTemporaryDir readDir;
    std::unique_ptr<QuotationDataServer> server = freshDatabase(readDir);
    const char* readFailure = readReplyOnce(*server);
    const bool stored = allRowsStored(*server);
    std::printf("%zu end-of-day rows: bare insert %s, reply %s\n", reply().rows.size(), bareFailure ? bareFailure : "ok",
                readFailure ? readFailure : (stored ? "ok" : "rows lost"));
    return bareFailure || readFailure || !stored ? 1 : 0;
}

// The process's peak resident memory (VmHWM) in MiB; resetPeakMemory() starts a new peak.
double peakMemoryMiB()
{
    const long peak = DzBench::statusKiB("self", "VmHWM");
    return peak < 0 ? -1.0 : peak / 1024.0;
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// "--download=<shares>x<days>": the first download of a whole market, measured.
int runDownload(const std::string& size)
{
    int shares = 0, days = 0;
    if (!marketSize(size, "--download", shares, days))
        return 2;
    Testing::TestService::Options serviceOptions;
    serviceOptions.eodDays = days;
    serviceOptions.shares = shares;
    Testing::TestService service(serviceOptions);
    if (!service.start()) {
        std::fprintf(stderr, "no test service: %s\n", service.errorString().toStdString().c_str());
        return 1;
    }
    QTemporaryDir dir;
    double peak = 0, memoryBefore = 0, downloadCpu = 0;
    bool stored = false;
    {
        auto database = std::make_shared<QuotationDataServer>(dir.filePath("database.dat").toStdString(),
                                                              QuotationDataServer::Lifetime::Scoped);
        database->setPragmas();
        database->createSchema();
        ServiceSettings settings;
        settings.hosts = {service.host().toStdString()};
        settings.port = service.port();
        settings.caFile = service.caCertificatePath().toStdString();
        DataDownloader downloader(DataDownloader::Services{database, nullptr, std::make_shared<ServerManager>(settings)});
        DataDownloader::Timing timing;
        timing.getWaitMs = 600000; // the service builds the whole reply before its first byte
        timing.retryPauseMs = 100;
        downloader.setTiming(timing);
        downloader.setIdentityProvider([] { return ServiceIdentity{"test@dazorez.test", "SID"}; });

        downloader.httpsGet("/dazorez/service/api/get_shares_list.php", "");
        std::string list;
        const DataTablePtr listed = database->query(__LINE__, "SELECT name, ticker FROM shares WHERE is_archived = 'FALSE';");
        for (int i = 0; i < listed->size(); ++i)
            list += (*listed->row(i))["name"] + "_" + (*listed->row(i))["ticker"] + ";";

        resetPeakMemory();
        memoryBefore = peakMemoryMiB();
        const double cpuBefore = DzBench::processorSeconds();
        stored = downloader.httpsGet(
            "/dazorez/service/api/get_grouped_share_eod_since.php?date=1989-01-01&shares_list=" + encodeQueryValue(list), "");
        downloadCpu = DzBench::processorSeconds() - cpuBefore;
        peak = peakMemoryMiB();
        const struct mallinfo2 heap = mallinfo2();
        std::printf("  after the download: heap in use %.0f MiB of %.0f MiB taken, SQLite %.0f MiB (its peak %.0f MiB)\n",
                    heap.uordblks / 1048576.0, (heap.arena + heap.hblkhd) / 1048576.0,
                    sqlite3_memory_used() / 1048576.0, sqlite3_memory_highwater(0) / 1048576.0);
    } // one data server at a time: the download's goes before the bare file's schema is made

    // The stored rows, read bare from the file and inserted bare into a new file of the same schema.
    std::vector<Row>& rows = reply().rows;
    {
        DzBench::BareDatabase file(dir.filePath("database.dat").toStdString());
        DzBench::BareStatement select(file, "SELECT idShare, date, open, high, low, close, volume "
                                            "FROM shares_eod_quotations;");
        auto text = [&select](int column) {
            const unsigned char* value = sqlite3_column_text(select.handle(), column);
            return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        while (sqlite3_step(select.handle()) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int(select.handle(), 0), text(1), text(2), text(3), text(4), text(5),
                            text(6)});
    }
    QTemporaryDir bareDir;
    std::unique_ptr<DzBench::BareDatabase> bare = DzBench::freshBareDatabase(bareDir, freshDatabase);
    const double bareBefore = DzBench::processorSeconds();
    const char* bareFailure = bareInsertOnce(*bare);
    const double bareCpu = DzBench::processorSeconds() - bareBefore;

    std::printf("first download of %d shares x %d days: %s, %d rows stored\n", shares, days,
                stored ? "read" : "NOT read", static_cast<int>(rows.size()));
    std::printf("  peak memory %.0f MiB before the download; program CPU %.2f s, bare prepared insert %.2f s\n",
                memoryBefore, downloadCpu, bareCpu);
    DzBench::verdictLine("peak memory during the download", peak, 300, " MiB");
    DzBench::verdictLine("download / bare prepared insert", DzBench::measuredRatio(downloadCpu, bareCpu), 2.0, "x");
    if (!stored || bareFailure)
        return 1;
    return DzBench::Verdicts::all().exitStatus();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::string(argv[1]).rfind("--once=", 0) == 0)
        return runOnce(std::string(argv[1]).substr(7));
    if (argc == 2 && std::string(argv[1]).rfind("--download=", 0) == 0)
        return runDownload(std::string(argv[1]).substr(11));

    if (!fetchReplies(100, 2500)) {
        std::fprintf(stderr, "no reply from the test service: %s\n", reply().error.c_str());
        return 1;
    }
    RoundTimes warmUp; // the first round pays for what the process sets up once
    if (const char* failure = interleavedRound(nullptr, warmUp)) {
        std::fprintf(stderr, "reply not stored: %s\n", failure);
        return 1;
    }
    benchmark::RegisterBenchmark("BM_ReplyBesideBareInsert", BM_ReplyBesideBareInsert)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(DzBench::repetitionsOr(argc, argv, 5));
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\nprocessor time, reply of %zu end-of-day rows (%d bytes) read into the database in %d pieces, "
                "in turns with a bare prepared insert of its rows: XmlContentHandler %.3f ms, bare prepared insert "
                "%.3f ms (medians of %zu rounds)\n",
                reply().rows.size(), reply().eod.size(), kPiecesPerSide, roundTimes().itemMedianMs(),
                roundTimes().baseMedianMs(), roundTimes().size());
    DzBench::roundsVerdictLine("reply read and stored / bare, median of rounds", roundTimes(), kReadLimit);
    return DzBench::Verdicts::all().exitStatus();
}
