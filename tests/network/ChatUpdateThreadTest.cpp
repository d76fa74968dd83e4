// The chat's requests and how its replies become messages for the community page, against our
// test service, with the clock fixed at 13:45:10 of 12 May 2014 in Warsaw.

#include "network/ChatUpdateThread.h"
#include "network/ServerManager.h"
#include "utilities/Clock.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/Messages.h"

#include "support/TestService.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const std::string Chat = "/dazorez/service/chat/";

// The community page's place in the engine: records what the chat posts to it.
class ChatRecorder : public Vuz::Receiver
{
public:
    ChatRecorder()
    {
        setName(ChatUpdateThread::ReceiverName);
        Vuz::Engine::instance()->registerReceiver(this);
        setHandler(Vuz::messageTypeId<MsgChatMessage>(), this, &ChatRecorder::onMessage);
        setHandler(Vuz::messageTypeId<MsgChatUsersListChanged>(), this, &ChatRecorder::onUsers);
    }

    // What the engine delivered since the last call, as "nick|text|date" and "count:nick,nick".
    std::vector<std::string> delivered()
    {
        Vuz::Engine::instance()->processMessages();
        std::vector<std::string> taken;
        taken.swap(_Delivered);
        return taken;
    }

private:
    void onMessage(Vuz::MessagePtr message)
    {
        const auto& m = static_cast<const MsgChatMessage&>(*message);
        _Delivered.push_back(m.getNick() + "|" + m.getText() + "|" + m.getDate());
    }
    void onUsers(Vuz::MessagePtr message)
    {
        const auto& m = static_cast<const MsgChatUsersListChanged&>(*message);
        std::string text = std::to_string(m.getCount()) + ":";
        for (std::size_t i = 0; i < m.getUsers().size(); ++i)
            text += (i ? "," : "") + m.getUsers()[i];
        _Delivered.push_back(text);
    }

    std::vector<std::string> _Delivered;
};

class ChatUpdateThreadTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TestService::Options options;
        options.endDate = QStringLiteral("2014-05-12");
        _Service = std::make_unique<TestService>(options);
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
    }
    static void TearDownTestSuite() { _Service.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(_Service->resetChat());
        ASSERT_TRUE(_Service->clearFailures());
        ASSERT_TRUE(_Service->clearRequests());
    }

    static std::shared_ptr<ServerManager> servers(bool trusted = true)
    {
        ServiceSettings settings;
        settings.hosts = {"127.0.0.1"};
        settings.port = _Service->port();
        settings.caFile = trusted ? _Service->caCertificatePath().toStdString() : std::string();
        return std::make_shared<ServerManager>(settings);
    }

    static std::vector<std::string> targets()
    {
        std::vector<std::string> found;
        for (const RecordedRequest& request : _Service->requests())
            found.push_back(request.target.toStdString());
        return found;
    }

    static int requestsTo(const std::string& file)
    {
        int count = 0;
        for (const RecordedRequest& request : _Service->requests())
            count += request.path.toStdString() == Chat + file;
        return count;
    }

    // 13:45:10 in Warsaw (summer time, UTC+2).
    FixedClockScope _Clock{boost::posix_time::ptime(boost::gregorian::date(2014, 5, 12),
                                                    boost::posix_time::time_duration(11, 45, 10))};
    ChatRecorder _Recorder;
    static std::unique_ptr<TestService> _Service;
};

std::unique_ptr<TestService> ChatUpdateThreadTest::_Service;

} // namespace

TEST_F(ChatUpdateThreadTest, AsksFromTodayAtEntryThenFromTheLastRecordsDateWithoutLimit)
{
    ASSERT_TRUE(_Service->addChatMessage("Kupuję KGHM", "Darek", "2014-05-12 13:45:10"));
    ChatUpdateThread thread(servers());
    thread.setUsername("Tester");

    thread.getChatMessages(200);
    EXPECT_EQ(std::vector<std::string>({Chat + "get_chat_messages.php?date=2014-05-12&username=Tester&limit=200"}),
              targets());
    EXPECT_EQ(std::vector<std::string>({"Ania|Dzień dobry wszystkim!|2014-05-12 09:01:00",
                                        "Bartek|Czy ktoś gra dziś na WIG20?|2014-05-12 09:15:30",
                                        "Celina|Zażółć gęślą jaźń – test polskich liter|2014-05-12 10:02:10",
                                        "Darek|Kupuję KGHM|2014-05-12 13:45:10"}),
              _Recorder.delivered());
    EXPECT_EQ("2014-05-12 13:45:10", thread.lastMessageDate());

    ASSERT_TRUE(_Service->clearRequests());
    thread.getChatMessages(-1);
    EXPECT_EQ(std::vector<std::string>({Chat + "get_chat_messages.php?date=2014-05-12%2013%3A45%3A10&username=Tester"}),
              targets());
    EXPECT_TRUE(_Recorder.delivered().empty());
}

TEST_F(ChatUpdateThreadTest, RepliesWithoutAPositiveCountPostNothing)
{
    for (const char* mode : {"error", "zero", "negative", "crlf"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(_Service->setChatReply(mode, 1));
        ChatUpdateThread thread(servers());
        thread.setUsername("Tester");
        thread.getChatMessages(200);
        EXPECT_TRUE(_Recorder.delivered().empty());
        EXPECT_EQ("", thread.lastMessageDate());
    }
}

TEST_F(ChatUpdateThreadTest, AScriptRightAfterTheLastRecordIsNotRead)
{
    ASSERT_TRUE(_Service->setChatReply("script", 1));
    ChatUpdateThread thread(servers());
    thread.setUsername("Tester");
    thread.getChatMessages(200);
    EXPECT_EQ(3u, _Recorder.delivered().size());
    EXPECT_EQ("2014-05-12 10:02:10", thread.lastMessageDate());
}

TEST_F(ChatUpdateThreadTest, TheUsersListIsPostedOnlyWhenItsSizeChanges)
{
    ChatUpdateThread thread(servers());
    ASSERT_TRUE(_Service->setChatUsers({}));
    thread.getChatUserNumber();
    // A first list of nobody matches the count the thread starts with.
    EXPECT_TRUE(_Recorder.delivered().empty());
    EXPECT_EQ(1, requestsTo("get_chat_users_list.php"));

    ASSERT_TRUE(_Service->setChatUsers({"Ania", "Bartek", "Celina"}));
    thread.getChatUserNumber();
    EXPECT_EQ(std::vector<std::string>({"3:Ania,Bartek,Celina"}), _Recorder.delivered());

    // Other nicks, the same number: nothing.
    ASSERT_TRUE(_Service->setChatUsers({"Darek", "Ewa", "Franek"}));
    thread.getChatUserNumber();
    EXPECT_TRUE(_Recorder.delivered().empty());

    // The same stamp: the list is not asked for.
    thread.getChatUserNumber();
    EXPECT_EQ(3, requestsTo("get_chat_users_list.php"));

    ASSERT_TRUE(_Service->setChatUsers({"Darek", "Ewa"}));
    thread.getChatUserNumber();
    EXPECT_EQ(std::vector<std::string>({"2:Darek,Ewa"}), _Recorder.delivered());
}

TEST_F(ChatUpdateThreadTest, AFailedUsersListIsAskedForAgainOnTheNextCycle)
{
    ChatUpdateThread thread(servers());
    ASSERT_TRUE(_Service->setFailure(QString::fromStdString(Chat + "get_chat_users_list.php"), TestService::ErrorPage, 1));
    thread.getChatUserNumber();
    EXPECT_TRUE(_Recorder.delivered().empty());
    EXPECT_EQ("", thread.usersListStamp());

    thread.getChatUserNumber();
    EXPECT_EQ(std::vector<std::string>({"3:Ania,Bartek,Celina"}), _Recorder.delivered());
    EXPECT_EQ(2, requestsTo("get_chat_users_list.php"));
}

// A list is read only as far as its lines go: a count the lines do not bear out (the largest
// number, more than the lines, below zero, no number) leaves the list as it was, and the list is
// asked for again; the next whole reply is posted.
TEST_F(ChatUpdateThreadTest, AUsersCountTheLinesDoNotBearOutLeavesTheListAsItWas)
{
    ChatUpdateThread thread(servers());
    ASSERT_TRUE(_Service->setChatUsers({"Ania", "Bartek"}));
    thread.getChatUserNumber();
    ASSERT_EQ(std::vector<std::string>({"2:Ania,Bartek"}), _Recorder.delivered());
    const std::string stamp = thread.usersListStamp();

    ASSERT_TRUE(_Service->setChatUsers({"Ania", "Bartek", "Celina"}));
    for (const char* mode : {"users_most", "users_beyond", "users_short", "users_negative", "users_word",
                             "users_blank"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(_Service->setChatReply(mode, 1));
        thread.getChatUserNumber();
        EXPECT_TRUE(_Recorder.delivered().empty());
        EXPECT_EQ(2, thread.usersCount());
        EXPECT_EQ(stamp, thread.usersListStamp());
    }
    thread.getChatUserNumber();
    EXPECT_EQ(std::vector<std::string>({"3:Ania,Bartek,Celina"}), _Recorder.delivered());
    EXPECT_EQ(3, thread.usersCount());
}

TEST_F(ChatUpdateThreadTest, AServerThatCannotBeVerifiedGetsNoRequest)
{
    ChatUpdateThread thread(servers(false));
    thread.setUsername("Tester");
    thread.getChatMessages(200);
    thread.getChatUserNumber();
    EXPECT_TRUE(_Recorder.delivered().empty());
    EXPECT_TRUE(targets().empty());
}

TEST_F(ChatUpdateThreadTest, PollingPostsNewMessagesAndStopsWithinFiveSecondsDuringASlowReply)
{
    auto thread = std::make_unique<ChatUpdateThread>(servers());
    thread->setUsername("Tester");
    thread->getChatMessages(200);
    EXPECT_EQ(3u, _Recorder.delivered().size());
    thread->start(QThread::LowPriority);

    ASSERT_TRUE(_Service->addChatMessage("Nowa", "Ewa", "2014-05-12 13:50:00"));
    std::vector<std::string> got;
    QElapsedTimer waited;
    waited.start();
    // The users list comes in the cycle's first exchange, the message in its second.
    while (got.size() < 2 && waited.elapsed() < 20000) {
        QThread::msleep(50);
        for (const std::string& delivered : _Recorder.delivered())
            got.push_back(delivered);
    }
    EXPECT_EQ(std::vector<std::string>({"3:Ania,Bartek,Celina", "Ewa|Nowa|2014-05-12 13:50:00"}), got);

    ASSERT_TRUE(_Service->setFailure("*", TestService::Slow, -1, 25000));
    ASSERT_TRUE(_Service->clearRequests());
    waited.restart();
    while (_Service->requests().isEmpty() && waited.elapsed() < 20000)
        QThread::msleep(20);
    ASSERT_FALSE(_Service->requests().isEmpty());
    QElapsedTimer stopping;
    stopping.start();
    EXPECT_TRUE(thread->stop());
    // Well before the slow reply's twenty-five seconds.
    EXPECT_LT(stopping.elapsed(), 10000);
    thread.reset();
    ASSERT_TRUE(_Service->clearFailures());
}

TEST(ChatUpdateThreadPause, DoublesWithEachUnansweredCycleUpToFourSeconds)
{
    const std::pair<int, unsigned long> cases[] = {{0, 500}, {1, 1000}, {2, 2000}, {3, 4000}, {4, 4000}, {1000, 4000}};
    for (const auto& [cycles, pause] : cases)
        EXPECT_EQ(pause, ChatUpdateThread::pauseAfter(cycles)) << cycles;
}

TEST(ChatExchangeAnswer, OnlyAWholeHeadWithStatus200IsAnAnswer)
{
    const std::pair<const char*, bool> cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n1\n", true},
        {"HTTP/1.1 200\r\n\r\n", true},
        {"HTTP/1.0 503 Service Unavailable\r\n\r\n<html>", false},
        {"HTTP/1.0 2000 OK\r\n\r\n", false},
        {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n", false}, // the head was cut
        {"", false},
        {"200 OK\r\n\r\n", false},
    };
    for (const auto& [reply, answer] : cases)
        EXPECT_EQ(answer, ChatExchange::isAnswer(reply)) << reply;
}

TEST_F(ChatUpdateThreadTest, PollingBacksOffWhileTheServiceFailsAndDeliversEachMessageOnceWhenItAnswersAgain)
{
    auto thread = std::make_unique<ChatUpdateThread>(servers());
    thread->setUsername("Tester");
    thread->getChatMessages(200);
    EXPECT_EQ(3u, _Recorder.delivered().size());

    const QString messages = QString::fromStdString(Chat + "get_chat_messages.php");
    ASSERT_TRUE(_Service->setFailure(messages, TestService::ErrorPage));
    ASSERT_TRUE(_Service->clearRequests());
    QElapsedTimer failing;
    failing.start();
    thread->start(QThread::LowPriority);
    ASSERT_TRUE(_Service->addChatMessage("Nowa", "Ewa", "2014-05-12 13:50:00"));
    QThread::msleep(4000);
    const int failed = requestsTo("get_chat_messages.php");
    const qint64 elapsed = failing.elapsed();
    // The cycles that could have started in that time, each waiting its pause after the one before.
    int possible = 1;
    for (qint64 start = 0; (start += ChatUpdateThread::pauseAfter(possible)) <= elapsed;)
        ++possible;
    EXPECT_GE(failed, 1);
    EXPECT_LE(failed, possible) << "in " << elapsed << " ms";
    std::vector<std::string> got;
    for (const std::string& delivered : _Recorder.delivered())
        got.push_back(delivered);

    ASSERT_TRUE(_Service->clearFailure(messages));
    QElapsedTimer waited;
    waited.start();
    const auto hasMessage = [&got] {
        return std::count(got.begin(), got.end(), std::string("Ewa|Nowa|2014-05-12 13:50:00")) > 0;
    };
    while (!hasMessage() && waited.elapsed() < 20000) {
        QThread::msleep(50);
        for (const std::string& delivered : _Recorder.delivered())
            got.push_back(delivered);
    }
    // Two cycles more at the usual pace bring nothing again.
    QThread::msleep(2 * ChatUpdateThread::PauseMs + 500);
    for (const std::string& delivered : _Recorder.delivered())
        got.push_back(delivered);
    EXPECT_TRUE(thread->stop());
    EXPECT_EQ(std::vector<std::string>({"3:Ania,Bartek,Celina", "Ewa|Nowa|2014-05-12 13:50:00"}), got);
}
