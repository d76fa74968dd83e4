// ReceiverBase::subscribe: the one way a receiver sets the handler of an event and asks for it.

#include "EngineTestSupport.h"

#include "vuz/StaticReceiver.h"

using namespace VuzTest;
using Vuz::makeMessage;
using ::testing::ElementsAre;

namespace {

// A second base in front of the receiver, as the widgets that receive have (QObject first): the
// handler must be called on the whole object, not on its receiver part taken for it.
struct OtherBase
{
    virtual ~OtherBase() = default;
    int padding[4] = {1, 2, 3, 4};
};

class Subscriber : public OtherBase, public Vuz::Receiver
{
public:
    explicit Subscriber(std::vector<std::string>& journal) : _Journal(journal)
    {
        setName("Subscriber");
        Vuz::Engine::instance()->registerReceiver(this);
        subscribe<EvtA>(&Subscriber::onA);
        subscribe<EvtB>(&Subscriber::onB);
    }

private:
    void onA(Vuz::MessagePtr message) { _Journal.push_back(tag + ":" + label(message)); }
    void onB(Vuz::MessagePtr message) { _Journal.push_back(tag + ":" + label(message)); }

    std::string tag = "subscriber";
    std::vector<std::string>& _Journal;
};

// A receiver that lives for the whole run subscribes the same way, with no name registered.
class StaticSubscriber : public Vuz::StaticReceiver
{
public:
    explicit StaticSubscriber(std::vector<std::string>& journal) : _Journal(journal)
    {
        setName("StaticSubscriber");
        subscribe<EvtB>(&StaticSubscriber::onB);
    }
    ~StaticSubscriber() { Vuz::Engine::instance()->releaseReceiver(this); }

private:
    void onB(Vuz::MessagePtr message) { _Journal.push_back("static:" + label(message)); }

    std::vector<std::string>& _Journal;
};

class ReceiverSubscribeTest : public EngineFixture
{
};

TEST_F(ReceiverSubscribeTest, SubscribedEventsReachTheirHandlersOnTheWholeObject)
{
    Subscriber subscriber(journal);
    EXPECT_THAT(engine()->subscriptionsOf("Subscriber"),
                ElementsAre(Vuz::messageTypeId<EvtA>(), Vuz::messageTypeId<EvtB>()));

    engine()->postEvent(makeMessage<EvtB>());
    engine()->postEvent(makeMessage<EvtA>());
    engine()->postEvent(makeMessage<EvtNumber>(7));
    engine()->processMessages();

    EXPECT_THAT(journal, ElementsAre("subscriber:EvtB", "subscriber:EvtA")) << "the unsubscribed event reaches nobody";
}

TEST_F(ReceiverSubscribeTest, AStaticReceiverSubscribesWithoutRegisteringItsName)
{
    StaticSubscriber subscriber(journal);
    EXPECT_FALSE(engine()->isRegistered("StaticSubscriber"));

    engine()->postEvent(makeMessage<EvtB>());
    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre("static:EvtB"));
}

} // namespace
