// A news reply of 20,000 items (the whole history of a busy company) read by a share's news set:
// the JSON parsed, every item added to the set and stored in one transaction, each once per agency
// id and type as the store does. Beside it a bare prepared sqlite3 insert of the same rows into the
// same table. The reply is made in memory before timing: what is measured is the parsing, the set
// and the stores, not the network.
// The two take turns, each into a database of its own made for the turn, one of each a turn, the
// one that goes first changing every turn, on the processor clock; the verdict is the median of
// the turns' own ratios. Exits with 1 when the reply takes kLimit times the insert or more: it
// measures 1.48-1.61, quiet and busy, and a reply a fifth slower 1.89; the limit lies between.

#include "bench/support/BenchSupport.h"
#include "bench/support/FreshDatabase.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/InformationSet.h"
#include "model/Stock.h"
#include "network/JsonRpcRequest.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

const int ItemCount = 20000;
const double kLimit = 1.8;

struct Item {
    int id;
    std::string type, subtype, title, date;
};

std::vector<Item>& items()
{
    static std::vector<Item> made = [] {
        std::vector<Item> list;
        list.reserve(ItemCount);
        for (int i = 0; i < ItemCount; ++i) {
            // Ten items a day, on consecutive days from 2000-01-01.
            const int day = i / 10;
            char date[32];
            std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:00", 2000 + day / 336, 1 + day / 28 % 12,
                          1 + day % 28, 8 + i % 10, (i * 7) % 60);
            const bool espi = i % 3 != 0;
            list.push_back({100000 + i, espi ? "espi" : "ebi", espi ? "RB" : "EBI",
                            "Raport bieżący nr " + std::to_string(i) + " – zawiadomienie o zmianie udziału", date});
        }
        return list;
    }();
    return made;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

const std::string& replyText()
{
    static const std::string text = [] {
        std::string body = "{\"jsonrpc\": \"2.0\", \"result\": {\"data\": [";
        bool first = true;
        for (const Item& item : items()) {
            body += first ? "" : ", ";
            first = false;
            body += "{\"id\": \"" + std::to_string(item.id) + "\", \"type\": \"" + item.type + "\", \"subtype\": \""
                    + item.subtype + "\", \"date\": \"" + item.date + "\", \"title\": \"" + escaped(item.title) + "\"}";
        }
        body += "]}, \"id\": 1}";
        return body;
    }();
    return text;
}

const char* bareInsert(DzBench::BareDatabase& db)
{
    const char* failure = nullptr;
    db.exec("BEGIN TRANSACTION;");
    {
        DzBench::BareStatement insert(db, "INSERT INTO informations( idShare, source, idPap, type, subtype, title, "
                                          "date ) VALUES( ?, ?, ?, ?, ?, ?, ? );");
        const std::string source = "shrs";
        for (const Item& item : items()) {
            insert.bind(1, 7).bind(2, source).bind(3, item.id).bind(4, item.type).bind(5, item.subtype)
                .bind(6, item.title).bind(7, item.date);
            if (!insert.step())
                failure = db.error();
        }
    }
    db.exec("END TRANSACTION;");
    return failure;
}

// The reply as a worker runs it: parsed by the request, handed to the set's callback.
const char* readReply(QuotationDataServer& server)
{
    auto stock = std::make_shared<Stock>("7", "ŁÓDZKIE ZAKŁADY", "LZK", "shrs");
    stock->setData();
    const std::shared_ptr<InformationSet> news = stock->getInformationSet();
    news->setDatabase(&server);
    auto request = std::make_shared<JsonRpcRequest>();
    request->setMethod("getInformationSet");
    request->setTransport([](const std::string&, const std::string&) { return replyText(); });
    request->addCallback([news](const RequestPtr& done) { news->onReply(done); });
    request->run();
    return news->getCount() == ItemCount ? nullptr : "items lost";
}

int storedRows(QuotationDataServer& server)
{
    return std::stoi(server.query(__LINE__, "SELECT COUNT(*) AS n FROM informations;")->row(0)->get("n"));
}

DzBench::PairedRounds& replyRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// One reply and one bare insert an iteration, in turns on the processor clock, each into a
// database of its own made for it: making, checking and closing the databases are not timed.
void BM_ReplyAndInsertInTurns(benchmark::State& state)
{
    DzBench::Turns turns;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir serverFolder;
        QTemporaryDir bareFolder;
        // The bare file's schema first: one data server at a time, as the program has.
        std::unique_ptr<DzBench::BareDatabase> db =
            DzBench::freshBareDatabase(bareFolder, DzBench::freshProgramDatabase);
        std::unique_ptr<QuotationDataServer> server = DzBench::freshProgramDatabase(serverFolder);
        const char* readFailure = nullptr;
        const char* insertFailure = nullptr;
        state.ResumeTiming();
        const bool timed = DzBench::takeTurn(
            state, turns, replyRounds(), [&] { readFailure = readReply(*server); },
            [&] { insertFailure = bareInsert(*db); });
        if (!timed)
            return;
        state.PauseTiming();
        const char* failure = readFailure ? readFailure : insertFailure;
        if (!failure && storedRows(*server) != ItemCount)
            failure = "rows lost";
        server.reset();
        db.reset();
        // A skipped run may not touch its timer again.
        if (failure) {
            state.SkipWithError(failure);
            return;
        }
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ReplyAndInsertInTurns)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    replyText();
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\nnews reply of %d items (%zu bytes) parsed, held and stored in one transaction\n", ItemCount,
                replyText().size());
    std::printf("  processor time, medians of %zu turns: InformationSet reply %.1f ms, bare prepared insert %.1f ms\n",
                replyRounds().size(), replyRounds().itemMedianMs(), replyRounds().baseMedianMs());
    DzBench::roundsVerdictLine("InformationSet reply / bare prepared insert, median of turns", replyRounds(), kLimit);
    return DzBench::Verdicts::all().exitStatus();
}
