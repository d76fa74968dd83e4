#include "EngineTestSupport.h"

#include "vuz/HandlerSet.h"
#include "vuz/ReceiverBase.h"
#include "vuz/events/ChangeEvents.h"

#include <gmock/gmock.h>

using namespace VuzTest;
using ::testing::ElementsAre;

namespace {

class Handlers : public Vuz::ReceiverBase
{
public:
    std::vector<std::string> calls;
    void onShareList(Vuz::MessagePtr m) { calls.push_back("list:" + m->getTypeName()); }
    void onQuotations(const Vuz::MessagePtr& m) { calls.push_back("quotations:" + m->getTypeName()); }
};

TEST(HandlerSetTest, HandleCallsTheHandlerOfTheMessagesOwnTypeOnly)
{
    Handlers h;
    h.setHandler(Vuz::messageTypeId<Dazorez::EvtShareListChanged>(), &h, &Handlers::onShareList);
    h.setHandler(Vuz::messageTypeId<Dazorez::EvtShareQuotationsChanged>(), &h, &Handlers::onQuotations);

    h.handle(Vuz::makeMessage<Dazorez::EvtShareListChanged>());
    h.handle(Vuz::makeMessage<Dazorez::EvtShareQuotationsChanged>());
    EXPECT_THAT(h.calls, ElementsAre("list:EvtShareListChanged", "quotations:EvtShareQuotationsChanged"));
}

TEST(HandlerSetTest, TypeIdOfObjectMatchesTypeIdOfClass)
{
    const Dazorez::EvtShareListChanged a, b;
    EXPECT_EQ(Vuz::getMessageTypeId(a), Vuz::getMessageTypeId(b));
    EXPECT_EQ(Vuz::getMessageTypeId(a), Vuz::messageTypeId<Dazorez::EvtShareListChanged>());
    EXPECT_NE(Vuz::getMessageTypeId(a), Vuz::messageTypeId<Dazorez::EvtNcShareListChanged>());
}

TEST(HandlerSetDeathTest, MisuseFailsItsAssertion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Handlers h;
            h.setHandler(Vuz::messageTypeId<Dazorez::EvtShareListChanged>(), &h, &Handlers::onShareList);
            h.setHandler(Vuz::messageTypeId<Dazorez::EvtShareListChanged>(), &h, &Handlers::onQuotations);
        },
        "Handler is already set for specified messageTypeId");
    EXPECT_DEATH(
        {
            Handlers h;
            h.handle(Vuz::makeMessage<Dazorez::EvtShareListChanged>());
        },
        "Did you forget register proper message handler");
    EXPECT_DEATH(
        {
            Handlers h;
            h.setName("");
        },
        "Name cannot be empty string.");
    EXPECT_DEATH(
        {
            Handlers h;
            h.setName("A");
            h.setName("B");
        },
        "Receiver name is already set.");
    EXPECT_DEATH(
        {
            Handlers h;
            h.getName();
        },
        "Name is not set.");
    EXPECT_DEATH(
        {
            Handlers h;
            Vuz::Engine::instance()->registerReceiver(&h);
        },
        "Set name before registerReceiver is called");
}

} // namespace
