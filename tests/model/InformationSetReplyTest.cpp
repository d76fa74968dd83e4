#include "controller/dataserver/QuotationDataServer.h"
#include "model/InformationSet.h"
#include "model/Stock.h"
#include "network/JsonRpcRequest.h"
#include "support/LogFileCapture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

// A news reply is read straight from its text when it has the plain form, and through the JSON
// reader's tree otherwise. A comment after the reply (which that reader accepts) sends the same
// reply the second way: both must store and hold the same items and log the same lines.
class InformationSetReplyTest : public ::testing::Test
{
protected:
    struct Outcome
    {
        std::vector<std::vector<std::string>> rows;
        int held = 0;
        std::vector<std::string> log;
    };

    Outcome readReply(const std::string& reply)
    {
        QTemporaryDir dir;
        EXPECT_TRUE(dir.isValid());
        QuotationDataServer database(dir.filePath("database.dat").toStdString(), QuotationDataServer::Lifetime::Scoped);
        database.setPragmas();
        database.createSchema();
        LogFileCapture log;
        auto stock = std::make_shared<Stock>("7", "KGHM", "KGH", "shrs");
        stock->setData();
        const std::shared_ptr<InformationSet> news = stock->getInformationSet();
        news->setDatabase(&database);
        auto request = std::make_shared<JsonRpcRequest>();
        request->setMethod("getInformationSet");
        request->setTransport([reply](const std::string&, const std::string&) { return reply; });
        request->addCallback([news](const RequestPtr& done) { news->onReply(done); });
        request->run();

        Outcome outcome;
        const DataTablePtr rows =
            database.query(__LINE__, "SELECT idShare, source, idPap, type, subtype, title, date FROM informations ORDER BY id;");
        for (int r = 0; r < rows->size(); ++r) {
            std::vector<std::string> row;
            for (const char* column : {"idShare", "source", "idPap", "type", "subtype", "title", "date"})
                row.push_back(rows->row(r)->get(std::string(column)));
            outcome.rows.push_back(row);
        }
        outcome.held = news->getCount();
        outcome.log = log.lines();
        EXPECT_FALSE(database.isTransactionOpen());
        return outcome;
    }

    // The reply read both ways, which must agree; the straight reading's outcome.
    Outcome readBothWays(const std::string& reply)
    {
        const Outcome straight = readReply(reply);
        const Outcome tree = readReply(reply + " /* read through the tree */");
        EXPECT_EQ(straight.rows, tree.rows);
        EXPECT_EQ(straight.held, tree.held);
        EXPECT_EQ(straight.log, tree.log);
        return straight;
    }
};

TEST_F(InformationSetReplyTest, ItemsAreStoredAlikeWhicheverWayTheReplyIsRead)
{
    // Ids as texts and as numbers, a null and a missing member, members the set does not read
    // (one of them an object), a repeated member (the last counts), escapes and a pair of
    // surrogates, and raw UTF-8.
    const std::string reply = R"({"jsonrpc": "2.0", "id": 3, "result": {"count": 3, "data": [
        {"id": "101", "type": "espi", "subtype": "RB", "date": "2014-05-12 09:15:00",
         "title": "Zarz\u0105d \"KGHM\" \\ \/ \ud83d\ude00", "extra": {"a": [1, 2.5, true]}},
        {"id": 102, "type": "ebi", "subtype": null, "date": "2014-05-13 10:00:00", "title": "Łódź – pierwsza"},
        {"title": "pierwszy", "id": -7, "type": "espi", "date": "2014-05-14 11:00:00", "title": "drugi"}
    ]}})";
    const Outcome outcome = readBothWays(reply);
    const std::vector<std::vector<std::string>> expected = {
        {"7", "shrs", "101", "espi", "RB", "Zarz\xC4\x85" "d \"KGHM\" \\ / \xF0\x9F\x98\x80", "2014-05-12 09:15:00"},
        {"7", "shrs", "102", "ebi", "", "Łódź – pierwsza", "2014-05-13 10:00:00"},
        {"7", "shrs", "-7", "espi", "", "drugi", "2014-05-14 11:00:00"},
    };
    EXPECT_EQ(expected, outcome.rows);
    EXPECT_EQ(3, outcome.held);
}

TEST_F(InformationSetReplyTest, RepliesWithoutItemsOrWithFaultsEndAlike)
{
    const struct
    {
        const char* name;
        const char* reply;
        int stored;
    } cases[] = {
        {"error", R"({"error": {"code": 4, "message": "Brak sesji"}, "result": {"data": [{"id": "1", "date": "2014-05-12"}]}})", 0},
        {"null error", R"({"error": null, "result": {"data": [{"id": "1", "type": "espi", "date": "2014-05-12 10:00:00"}]}})", 1},
        {"data no array", R"({"result": {"data": {"id": "1"}}})", 0},
        {"result no object", R"({"result": [1, 2]})", 0},
        {"no result", R"({"jsonrpc": "2.0"})", 0},
        {"no object", R"([{"result": {"data": []}}])", 0},
        {"empty data", R"({"result": {"data": []}})", 0},
        {"bad id ends it", R"({"result": {"data": [{"id": "5", "date": "2014-05-12 10:00:00"}, {"id": "x5", "date": "2014-05-13"}, {"id": "6", "date": "2014-05-14"}]}})", 1},
        {"item no object", R"({"result": {"data": [{"id": "5", "date": "2014-05-12 10:00:00"}, 7]}})", 1},
        {"member of another kind", R"({"result": {"data": [{"id": "5", "subtype": true, "date": "2014-05-12 10:00:00"}]}})", 1},
        {"no date", R"({"result": {"data": [{"id": "5", "type": "espi"}, {"id": "6", "date": "2014-05-12 10:00:00"}]}})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<std::size_t>(c.stored), readBothWays(c.reply).rows.size());
    }
}

} // namespace
