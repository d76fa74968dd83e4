#include "DownloaderFixture.h"

#include "network/JsonRpcRequest.h"
#include "utilities/Windows1250.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/ServiceEvents.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Dazorez::Testing {
namespace {

// Collects the ids of both JSON-RPC events as the GUI thread's pass delivers them.
class JsonRpcListener : public Vuz::Receiver
{
public:
    JsonRpcListener()
    {
        setName("JsonRpcListener");
        Vuz::Engine::instance()->registerReceiver(this);
        setHandler(Vuz::messageTypeId<EvtJsonRpcDownloadFinished>(), this, &JsonRpcListener::onDownload);
        setHandler(Vuz::messageTypeId<EvtJsonRpcParsingFinished>(), this, &JsonRpcListener::onParsing);
        Vuz::Engine::instance()->registerEventListener(Vuz::messageTypeId<EvtJsonRpcDownloadFinished>(), this);
        Vuz::Engine::instance()->registerEventListener(Vuz::messageTypeId<EvtJsonRpcParsingFinished>(), this);
    }
    std::vector<std::int64_t> downloads;
    std::vector<std::int64_t> parsings;

private:
    void onDownload(Vuz::MessagePtr m) { downloads.push_back(static_cast<const EvtJsonRpcDownloadFinished&>(*m).getRequestId()); }
    void onParsing(Vuz::MessagePtr m) { parsings.push_back(static_cast<const EvtJsonRpcParsingFinished&>(*m).getRequestId()); }
};

Json::Value parseJson(const std::string& text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << text << errors;
    return value;
}

TEST(JsonRpcRequestBody, IsByteExactForSeveralParameterSets)
{
    struct Case
    {
        std::string method;
        std::vector<std::pair<std::string, std::string>> params;
        std::string expectedMiddle; // between the method and the id
    };
    const std::vector<Case> cases = {
        {"m", {{"a", "1"}, {"b", "x"}}, R"("m", "params": {"a": "1", "b": "x"}, "id": )"},
        {"ping", {}, R"("ping", "params": {}, "id": )"},
        // A repeated name is written at both places, both times with the later value.
        {"m", {{"b", "1"}, {"a", "2"}, {"b", "3"}}, R"("m", "params": {"b": "3", "a": "2", "b": "3"}, "id": )"},
        // Numbers stay strings; quotes and reverse solidi are escaped, control bytes as \u00XX,
        // Polish letters go out in their Windows-1250 bytes (Ó is D3).
        {"getInformationSet", {{"stockName", "DOM & \"OGRÓD\""}, {"start", "15"}, {"x", "a\\b\n\x01"}},
         "\"getInformationSet\", \"params\": {\"stockName\": \"DOM & \\\"OGR\xD3" "D\\\"\", \"start\": \"15\", "
         "\"x\": \"a\\\\b\\u000a\\u0001\"}, \"id\": "},
    };
    for (const Case& c : cases) {
        JsonRpcRequest request;
        request.setMethod(c.method);
        for (const auto& [name, value] : c.params)
            request.addParam(name, value);
        const std::string body = request.buildBody();
        EXPECT_EQ("{\"jsonrpc\": \"2.0\", \"method\": " + c.expectedMiddle + std::to_string(request.getId()) + "}", body);
        const Json::Value parsed = parseJson(body);
        EXPECT_EQ(request.getId(), parsed["id"].asUInt64());
        // jsoncpp reads every value back as the string that was added last under its name, in
        // the bytes it was sent in.
        std::map<std::string, std::string> last;
        for (const auto& [name, value] : c.params)
            last[name] = value;
        for (const auto& [name, value] : last) {
            ASSERT_TRUE(parsed["params"][name].isString()) << name;
            EXPECT_EQ(toWindows1250(value), parsed["params"][name].asString());
        }
    }
}

TEST(JsonRpcRequestId, EveryRequestHasItsOwnIdEvenWhenBuiltConcurrently)
{
    constexpr int Threads = 8;
    constexpr int PerThread = 500;
    std::mutex mutex;
    std::set<std::uint64_t> ids;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&] {
            std::vector<std::uint64_t> mine;
            for (int i = 0; i < PerThread; ++i) {
                auto request = std::make_shared<JsonRpcRequest>();
                mine.push_back(parseJson(request->buildBody())["id"].asUInt64());
            }
            std::lock_guard<std::mutex> lock(mutex);
            ids.insert(mine.begin(), mine.end());
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(static_cast<std::size_t>(Threads * PerThread), ids.size());

    // Two requests built before either runs keep different ids; the counter names the newer one.
    JsonRpcRequest older;
    JsonRpcRequest newer;
    EXPECT_EQ(older.getId() + 1, newer.getId());
    EXPECT_EQ(newer.getId(), JsonRpcRequest::requestCounter());
    EXPECT_NE(older.buildBody(), newer.buildBody());
}

class JsonRpcRequestTest : public DownloaderTest
{
protected:
    std::shared_ptr<JsonRpcRequest> makeRequest(const std::string& sid)
    {
        auto request = std::make_shared<JsonRpcRequest>();
        request->setMethod("getInformationSet");
        request->addParam("stockName", "BUDOMEX");
        request->addParam("stockType", "shrs");
        request->addParam("start", "2013-01-01 00:00:00");
        request->addParam("end", "2013-05-17 23:59:59");
        request->addParam("sid", sid);
        request->setTransport([this](const std::string& path, const std::string& body) {
            return _Downloader->httpsPost(path, body, "application/json", false);
        });
        return request;
    }

    // Runs the request as a worker would, then lets the GUI thread deliver its events.
    void runAndDeliver(JsonRpcRequest& request)
    {
        try {
            request.run();
        } catch (...) {
            Vuz::Engine::instance()->processMessages();
            throw;
        }
        Vuz::Engine::instance()->processMessages();
    }

    JsonRpcListener _Listener;
};

TEST_F(JsonRpcRequestTest, ReplyReachesCallbacksInOrderAndBothEventsArePosted)
{
    auto request = makeRequest("S3CR3TSID");
    std::vector<std::string> calls;
    Json::Value seen;
    request->addCallback([&](const RequestPtr&) { calls.push_back("first"); throw std::runtime_error("kaput"); });
    request->addCallback([&](const RequestPtr& r) {
        calls.push_back("second");
        seen = std::static_pointer_cast<JsonRpcRequest>(r)->getReply();
    });
    runAndDeliver(*request);

    EXPECT_TRUE(request->isFinished());
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), calls);
    ASSERT_TRUE(seen["result"]["data"].isArray());
    EXPECT_GT(seen["result"]["data"].size(), 0u);
    EXPECT_EQ((std::vector<std::int64_t>{static_cast<std::int64_t>(request->getId())}), _Listener.downloads);
    EXPECT_EQ(_Listener.downloads, _Listener.parsings);

    const std::vector<RecordedRequest> sent = serviceRequests();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("POST", sent[0].method.toStdString());
    EXPECT_EQ("/dazorez/service/api.php", sent[0].path.toStdString());
    EXPECT_EQ(request->buildBody(), sent[0].body.toStdString());
    EXPECT_NE(std::string::npos, sent[0].raw.toStdString().find("application/json"));
    bool loggedThrow = false;
    for (const std::string& line : _Log->lines())
        loggedThrow = loggedThrow || line == "!!!ERROR: kaput";
    EXPECT_TRUE(loggedThrow);
}

TEST_F(JsonRpcRequestTest, ErrorObjectIsHandedToCallbacksLikeAnyReply)
{
    auto request = makeRequest("");
    Json::Value seen;
    request->addCallback([&](const RequestPtr& r) { seen = std::static_pointer_cast<JsonRpcRequest>(r)->getReply(); });
    runAndDeliver(*request);
    EXPECT_TRUE(seen["error"]["message"].isString());
    EXPECT_FALSE(seen.isMember("result"));
}

TEST_F(JsonRpcRequestTest, EmptyReplyLogsTheParseErrorCallsNothingAndStillFinishes)
{
    ASSERT_TRUE(service().setFailure("/dazorez/service/api.php", TestService::Empty));
    auto request = makeRequest("S3CR3TSID");
    int calls = 0;
    request->addCallback([&](const RequestPtr&) { ++calls; });
    runAndDeliver(*request);
    EXPECT_TRUE(request->isFinished());
    EXPECT_EQ(0, calls);
    EXPECT_TRUE(request->getReply().isNull());
    EXPECT_EQ(1u, _Listener.downloads.size());
    EXPECT_EQ(1u, _Listener.parsings.size());
    bool logged = false;
    for (const std::string& line : _Log->lines())
        logged = logged || line.rfind("ERROR: JSON Request: ", 0) == 0;
    EXPECT_TRUE(logged);
}

// Nesting deeper than 500 levels is refused as every unreadable reply is: logged, both events
// posted, no callback called; nothing escapes the request (the full reader throws at 1,000 and
// more). 500 levels still reach the callbacks, with a scalar inside through the full reader. The
// bound holds whatever else the reply holds: a comment (which the full reader accepts) with a
// quotation mark in it hides no bracket after it, and brackets inside a comment or a string open
// nothing.
TEST_F(JsonRpcRequestTest, DeeplyNestedRepliesAreRefusedLikeAnyUnreadableReply)
{
    const auto nested = [](int levels, const std::string& inside) {
        return std::string(static_cast<std::size_t>(levels), '[') + inside
            + std::string(static_cast<std::size_t>(levels), ']');
    };
    struct Case
    {
        std::string reply;
        bool accepted;
    };
    const Case cases[] = {
        {nested(500, ""), true},
        {nested(500, "7"), true},
        {nested(501, ""), false},
        {nested(1000, ""), false},
        {nested(500, "\"[[{\""), true},
        {nested(10000, ""), false},
        {"/*\"*/" + nested(600, ""), false},
        {"//\"\n" + nested(600, ""), false},
        {"/*\"*/" + nested(500, ""), true},
        {nested(500, "/*\"*/7"), true},
        {"/* " + std::string(600, '[') + " */ []", true},
        {"[\"/*\"," + nested(600, "") + "]", false},
        {"[\"\\\"/*\"," + nested(499, "") + "]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.substr(0, 40) + " (" + std::to_string(c.reply.size()) + " bytes)");
        _Log.reset();
        _Log = std::make_unique<LogFileCapture>();
        _Listener.downloads.clear();
        _Listener.parsings.clear();
        auto request = std::make_shared<JsonRpcRequest>();
        request->setMethod("getInformationSet");
        const std::string reply = c.reply;
        request->setTransport([reply](const std::string&, const std::string&) { return reply; });
        int calls = 0;
        request->addCallback([&](const RequestPtr&) { ++calls; });
        EXPECT_NO_THROW(runAndDeliver(*request));
        EXPECT_TRUE(request->isFinished());
        EXPECT_EQ(c.accepted ? 1 : 0, calls);
        EXPECT_EQ((std::vector<std::int64_t>{static_cast<std::int64_t>(request->getId())}), _Listener.downloads);
        EXPECT_EQ(_Listener.downloads, _Listener.parsings);
        int refusals = 0;
        for (const std::string& line : _Log->lines())
            refusals += line.rfind("ERROR: JSON Request: ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(c.accepted ? 0 : 1, refusals);
    }
}

TEST_F(JsonRpcRequestTest, WithoutCallbacksTheReplyIsStillParsed)
{
    auto request = makeRequest("S3CR3TSID");
    runAndDeliver(*request);
    EXPECT_TRUE(request->getReply()["result"]["data"].isArray());
}

TEST_F(JsonRpcRequestTest, FailedConnectionPostsNoEventAndFinishesBeforeRaising)
{
    auto request = std::make_shared<JsonRpcRequest>();
    request->setMethod("getInformationSet");
    request->setTransport([](const std::string&, const std::string&) -> std::string {
        throw std::runtime_error("no connection");
    });
    int calls = 0;
    request->addCallback([&](const RequestPtr&) { ++calls; });
    EXPECT_THROW(runAndDeliver(*request), std::runtime_error);
    EXPECT_TRUE(request->isFinished());
    EXPECT_EQ(0, calls);
    EXPECT_TRUE(_Listener.downloads.empty());
    EXPECT_TRUE(_Listener.parsings.empty());
}

} // namespace
} // namespace Dazorez::Testing
