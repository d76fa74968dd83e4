#include "EngineTestSupport.h"

#include "vuz/HandlerSet.h"
#include "vuz/ReceiverBase.h"
#include "vuz/events/ChangeEvents.h"

#include <gmock/gmock.h>

#include <stdexcept>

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

TEST(HandlerSetTest, MisuseRaisesItsAssertion)
{
    using ::testing::HasSubstr;
    using ::testing::ThrowsMessage;
    auto fails = [](const char* text) { return ThrowsMessage<std::logic_error>(HasSubstr(text)); };

    Handlers h;
    h.setHandler(Vuz::messageTypeId<Dazorez::EvtShareListChanged>(), &h, &Handlers::onShareList);
    EXPECT_THAT([&] { h.setHandler(Vuz::messageTypeId<Dazorez::EvtShareListChanged>(), &h, &Handlers::onQuotations); },
                fails("Handler is already set for specified messageTypeId"));
    h.handle(Vuz::makeMessage<Dazorez::EvtShareListChanged>());
    EXPECT_THAT(h.calls, ElementsAre("list:EvtShareListChanged")) << "the first handler stays";

    EXPECT_THAT([&] { h.handle(Vuz::makeMessage<Dazorez::EvtNcShareListChanged>()); },
                fails("Did you forget register proper message handler"));
    EXPECT_THAT([&] { h.getName(); }, fails("Name is not set."));
    EXPECT_THAT([&] { Vuz::Engine::instance()->registerReceiver(&h); },
                fails("Set name before registerReceiver is called"));
    EXPECT_THAT([&] { h.setName(""); }, fails("Name cannot be empty string."));
    h.setName("A");
    EXPECT_THAT([&] { h.setName("B"); }, fails("Receiver name is already set."));
    EXPECT_EQ(h.getName(), "A");
}

} // namespace
