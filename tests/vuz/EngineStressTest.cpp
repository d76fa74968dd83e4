#include "EngineTestSupport.h"

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

using namespace VuzTest;

namespace {

constexpr int Threads = 4;
constexpr int PostsPerThread = 100000;
constexpr int Receivers = 4;
constexpr int EventEvery = 100;

// Counts what reaches it and checks that each sender's messages, and each sender's events, arrive
// in posting order.
class Counter : public Vuz::Receiver
{
public:
    explicit Counter(int index) : _Index(index)
    {
        setName("Counter" + std::to_string(index));
        Vuz::Engine::instance()->registerReceiver(this);
        setHandler(Vuz::messageTypeId<MsgNumber>(), this, &Counter::onNumber);
        setHandler(Vuz::messageTypeId<EvtNumber>(), this, &Counter::onEvent);
        Vuz::Engine::instance()->registerEventListener(Vuz::messageTypeId<EvtNumber>(), this);
        _Next.fill(index);
    }

    long messages = 0;
    long events = 0;
    long outOfOrder = 0;
    long eventsOutOfOrder = 0;

private:
    void onNumber(Vuz::MessagePtr message)
    {
        const auto& number = static_cast<const MsgNumber&>(*message);
        if (number.number != _Next[number.sender])
            ++outOfOrder;
        _Next[number.sender] = number.number + Receivers;
        ++messages;
    }
    void onEvent(Vuz::MessagePtr event)
    {
        const auto& number = static_cast<const EvtNumber&>(*event);
        if (number.number != _NextEvent[number.sender])
            ++eventsOutOfOrder;
        _NextEvent[number.sender] = number.number + 1;
        ++events;
    }

    const int _Index;
    std::array<int, Threads> _Next{};
    std::array<int, Threads> _NextEvent{};
};

class EngineStressTest : public EngineFixture
{
};

// Posting threads race the GUI thread's passes, which are cut short by a 1 ms budget of real
// process CPU time (the posting threads' CPU time counts too), so the re-queueing after a cut
// runs many times against concurrent posts.
TEST_F(EngineStressTest, EveryMessageAndEventArrivesOnceInOrderWhileThreadsPost)
{
    std::vector<std::unique_ptr<Counter>> counters;
    for (int r = 0; r < Receivers; ++r)
        counters.push_back(std::make_unique<Counter>(r));
    engine()->setTimeBudget(1);

    std::atomic<int> running{Threads};
    std::vector<std::thread> posters;
    for (int t = 0; t < Threads; ++t) {
        posters.emplace_back([t, &running] {
            Vuz::Engine* engine = Vuz::Engine::instance();
            for (int n = 0; n < PostsPerThread; ++n) {
                engine->postMessage(Vuz::makeMessage<MsgNumber>(n, t), "Counter" + std::to_string(n % Receivers));
                if (n % EventEvery == 0)
                    engine->postEvent(Vuz::makeMessage<EvtNumber>(n / EventEvery, t));
            }
            --running;
        });
    }

    const long expectedMessages = long(Threads) * PostsPerThread / Receivers;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    long passes = 0;
    auto allDelivered = [&] {
        for (const auto& c : counters)
            if (c->messages < expectedMessages)
                return false;
        return true;
    };
    while ((running > 0 || !allDelivered()) && std::chrono::steady_clock::now() < deadline) {
        engine()->processMessages();
        ++passes;
    }
    for (auto& t : posters)
        t.join();
    // Whatever a last cut left behind.
    engine()->setTimeBudget(-1);
    engine()->processMessages();
    engine()->processMessages();

    const long expectedEvents = long(Threads) * (PostsPerThread / EventEvery);
    for (const auto& c : counters) {
        EXPECT_EQ(c->messages, expectedMessages);
        EXPECT_EQ(c->outOfOrder, 0);
        EXPECT_EQ(c->events, expectedEvents);
        EXPECT_EQ(c->eventsOutOfOrder, 0);
    }
    RecordProperty("passes", int(passes));
}

} // namespace
