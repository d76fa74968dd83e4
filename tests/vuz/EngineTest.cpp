#include "EngineTestSupport.h"

#include "support/LogFileCapture.h"
#include "vuz/StaticReceiver.h"
#include "vuz/events/ChangeEvents.h"

#include <memory>
#include <stdexcept>

using namespace VuzTest;
using Dazorez::LogFileCapture;
using Vuz::MessagePtr;
using Vuz::makeMessage;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

class EngineTest : public EngineFixture
{
};

TEST_F(EngineTest, EventObjectPostedTwiceReachesEachListenerOnce)
{
    Probe first("First", journal), second("Second", journal);
    first.listen<EvtA>();
    second.listen<EvtA>();

    const MessagePtr event = makeMessage<EvtA>();
    engine()->postEvent(event);
    engine()->postEvent(event);
    engine()->processMessages();
    EXPECT_EQ(journal.size(), 2u);

    journal.clear();
    engine()->postEvent(makeMessage<EvtA>());
    engine()->postEvent(makeMessage<EvtA>());
    engine()->processMessages();
    EXPECT_EQ(journal.size(), 4u) << "two objects of one class are two events";
}

TEST_F(EngineTest, ReceiverSubscribedTwiceIsCalledOncePerEvent)
{
    Probe probe("Twice", journal);
    probe.listen<EvtA>();
    engine()->registerEventListener(Vuz::messageTypeId<EvtA>(), &probe);

    engine()->postEvent(makeMessage<EvtA>());
    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre("Twice:EvtA"));
}

TEST_F(EngineTest, EventsReachOnlyListenersOfTheirTypeAndUnheardOnesVanishSilently)
{
    LogFileCapture log;
    Probe a("A", journal), b("B", journal);
    a.listen<EvtA>();
    b.listen<EvtB>();

    engine()->postEvent(makeMessage<EvtB>());
    engine()->postEvent(makeMessage<Dazorez::NamedMessage<EvtA>>()); // a class nobody listens to
    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre("B:EvtB"));
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(EngineTest, PassDeliversMessagesInPostingOrderThenEvents)
{
    Probe probe("Probe", journal);
    probe.accept<MsgNumber>().listen<EvtA>();

    engine()->postEvent(makeMessage<EvtA>());
    for (int n = 1; n <= 3; ++n)
        engine()->postMessage(makeMessage<MsgNumber>(n), "Probe");
    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre("Probe:MsgNumber#1", "Probe:MsgNumber#2", "Probe:MsgNumber#3", "Probe:EvtA"));
}

// Without a budget a pass delivers what was queued when it began, and nothing posted during it.
class UnlimitedBudgetTest : public EngineFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(UnlimitedBudgetTest, PassDeliversItsSnapshotOnly)
{
    useFakeCpuClock(GetParam());
    Probe probe("Probe", journal);
    probe.accept<MsgNumber>().listen<EvtA>();
    probe.action = [&](const MessagePtr& message) {
        spendMs(1000);
        if (label(message) == "MsgNumber#1") {
            engine()->postMessage(makeMessage<MsgNumber>(99), "Probe");
            engine()->postEvent(makeMessage<EvtA>());
        }
    };
    for (int n = 1; n <= 3; ++n)
        engine()->postMessage(makeMessage<MsgNumber>(n), "Probe");

    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre("Probe:MsgNumber#1", "Probe:MsgNumber#2", "Probe:MsgNumber#3"));
    journal.clear();
    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre("Probe:MsgNumber#99", "Probe:EvtA"));
}

INSTANTIATE_TEST_SUITE_P(NoLimit, UnlimitedBudgetTest, ::testing::Values(-1, 0, -5));

TEST_F(EngineTest, MessagesCutByBudgetResumeAheadOfLaterPostsWithEventsRequeued)
{
    useFakeCpuClock();
    Probe probe("Probe", journal);
    probe.accept<MsgNumber>().listen<EvtA>();
    probe.action = [&](const MessagePtr& message) {
        if (label(message) == "MsgNumber#2") {
            engine()->postMessage(makeMessage<MsgNumber>(6), "Probe");
            spendMs(1);
        }
    };
    engine()->postEvent(makeMessage<EvtA>());
    for (int n = 1; n <= 5; ++n)
        engine()->postMessage(makeMessage<MsgNumber>(n), "Probe");

    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre("Probe:MsgNumber#1", "Probe:MsgNumber#2"));
    journal.clear();
    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre("Probe:MsgNumber#3", "Probe:MsgNumber#4", "Probe:MsgNumber#5",
                                     "Probe:MsgNumber#6", "Probe:EvtA"));
}

// A pass cut by the budget leaves the rest queued: the next pass delivers it though nothing was
// posted in between, whether the cut fell among the messages (with no events queued) or among
// the events.
TEST_F(EngineTest, RestOfACutPassArrivesWithNothingPostedSince)
{
    struct Case
    {
        std::string cutAt;
        bool events;
    };
    for (const Case& c : {Case{"MsgNumber#1", false}, Case{"EvtA", true}}) {
        SCOPED_TRACE(c.cutAt);
        journal.clear();
        useFakeCpuClock();
        Probe probe("Probe", journal);
        probe.accept<MsgNumber>().listen<EvtA>().listen<EvtB>();
        probe.action = [&](const MessagePtr& message) {
            if (label(message) == c.cutAt)
                spendMs(1);
        };
        engine()->postMessage(makeMessage<MsgNumber>(1), "Probe");
        engine()->postMessage(makeMessage<MsgNumber>(2), "Probe");
        std::vector<std::string> expected = {"Probe:MsgNumber#1", "Probe:MsgNumber#2"};
        if (c.events) {
            engine()->postEvent(makeMessage<EvtA>());
            engine()->postEvent(makeMessage<EvtB>());
            expected.insert(expected.end(), {"Probe:EvtA", "Probe:EvtB"});
        }

        engine()->processMessages();
        EXPECT_EQ("Probe:" + c.cutAt, journal.back());
        engine()->processMessages();
        EXPECT_THAT(journal, ElementsAreArray(expected));
    }
}

TEST_F(EngineTest, EventCutByBudgetResumesWithUnservedListenersBeforeAnythingElse)
{
    useFakeCpuClock();
    Probe p1("P1", journal), p2("P2", journal), p3("P3", journal);
    const std::vector<Probe*> order = inDeliveryOrder({&p1, &p2, &p3});
    for (Probe* p : order) {
        p->accept<MsgNumber>().listen<EvtA>().listen<EvtB>();
        p->action = [&](const MessagePtr&) { spendMs(1); };
    }
    // Two events; the one posted first gets cut after its first listener.
    const std::string firstType = "EvtA", secondType = "EvtB";
    engine()->postEvent(makeMessage<EvtA>());
    engine()->postEvent(makeMessage<EvtB>());

    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre(order[0]->getName() + ":" + firstType));

    journal.clear();
    engine()->postMessage(makeMessage<MsgNumber>(7), "P1");
    for (Probe* p : order)
        p->action = nullptr;
    engine()->processMessages();
    std::vector<std::string> expected = {order[1]->getName() + ":" + firstType, order[2]->getName() + ":" + firstType,
                                         "P1:MsgNumber#7"};
    for (Probe* p : order)
        expected.push_back(p->getName() + ":" + secondType);
    EXPECT_THAT(journal, ElementsAreArray(expected));
}

// A progress bar fed by events must not step back: events arrive in posting order, whatever
// their addresses, across budget cuts, and an object posted again while queued keeps its place.
TEST_F(EngineTest, EventsArriveInPostingOrderAcrossBudgetCuts)
{
    useFakeCpuClock();
    Probe bar("Bar", journal);
    bar.listen<EvtNumber>();
    // Posted from the highest address down, so an order by address would reverse them.
    std::vector<MessagePtr> events;
    for (int n = 0; n < 200; ++n)
        events.push_back(makeMessage<EvtNumber>(n));
    std::sort(events.begin(), events.end(), std::greater<MessagePtr>());
    std::vector<std::string> expected;
    for (const MessagePtr& event : events)
        expected.push_back("Bar:" + label(event));

    for (std::size_t i = 0; i < events.size(); ++i) {
        engine()->postEvent(events[i]);
        if (i == 50)
            engine()->postEvent(events[10]); // still queued: stays tenth
    }
    // Every 7th delivery spends the budget; posts made during the passes come after the rest.
    int delivered = 0;
    bar.action = [&](const MessagePtr&) {
        if (++delivered % 7 == 0) {
            spendMs(1);
            engine()->postEvent(events[0]); // delivered already: queued again, at the end
        }
    };
    for (int pass = 0; pass < 100 && journal.size() < events.size(); ++pass)
        engine()->processMessages();
    ASSERT_GE(journal.size(), events.size());
    EXPECT_THAT(std::vector<std::string>(journal.begin(), journal.begin() + std::ptrdiff_t(events.size())),
                ElementsAreArray(expected));
}

TEST_F(EngineTest, ThrowingHandlerIsLoggedWithReceiverAndTypeAndPassGoesOn)
{
    LogFileCapture log;
    Probe tab("QuotationTab", journal), other("Other", journal);
    tab.accept<MsgNumber>();
    for (Probe* p : {&tab, &other}) {
        p->listen<Dazorez::EvtShareQuotationsChanged>();
    }
    tab.action = [](const MessagePtr& message) {
        if (label(message) == "MsgNumber#1")
            throw 42;
        throw std::runtime_error("x");
    };
    engine()->postMessage(makeMessage<MsgNumber>(1), "QuotationTab");
    engine()->postMessage(makeMessage<MsgNumber>(2), "QuotationTab");
    engine()->postEvent(makeMessage<Dazorez::EvtShareQuotationsChanged>());
    engine()->processMessages();

    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Other:EvtShareQuotationsChanged"), 1);
    EXPECT_EQ(journal.size(), 4u);
    const std::vector<std::string> expected = {
        "!!!ERROR (QuotationTab, MsgNumber): Nieznany błąd.",
        "!!!ERROR (QuotationTab, MsgNumber): x",
        "!!!ERROR (QuotationTab, EvtShareQuotationsChanged): x",
    };
    EXPECT_THAT(log.lines(), ElementsAreArray(expected));
    EXPECT_THAT(log.takeGeneralEntries(), ElementsAreArray(expected));
}

TEST_F(EngineTest, SendDeliversAtOnceAndCatchesHandlerErrors)
{
    LogFileCapture log;
    Probe downloader("DataDownloader", journal);
    downloader.accept<MsgNumber>();
    engine()->sendMessage(makeMessage<MsgNumber>(1), "DataDownloader");
    EXPECT_THAT(journal, ElementsAre("DataDownloader:MsgNumber#1"));

    downloader.action = [](const MessagePtr&) { throw std::runtime_error("stop failed"); };
    engine()->sendMessage(makeMessage<MsgNumber>(2), "DataDownloader");
    EXPECT_THAT(log.lines(), ElementsAre("!!!ERROR (DataDownloader, MsgNumber): stop failed"));
}

TEST_F(EngineTest, QueuedMessageForReceiverGoneSinceIsDroppedWithLogLine)
{
    LogFileCapture log;
    auto dialog = std::make_unique<Probe>("ProgressDialog", journal);
    dialog->accept<MsgNumber>();
    engine()->postMessage(makeMessage<MsgNumber>(1), "ProgressDialog");
    dialog.reset();

    engine()->processMessages();
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_THAT(log.lines(),
                ElementsAre("!!!ERROR (MsgNumber, ProgressDialog): Cannot send message to unregister receiver"));
}

TEST_F(EngineTest, DestroyedReceiverLeavesNameAndSubscriptions)
{
    auto dialog = std::make_unique<Probe>("Dialog", journal);
    dialog->listen<EvtA>();
    Probe stays("Stays", journal);
    stays.listen<EvtA>();
    dialog.reset();

    EXPECT_FALSE(engine()->isRegistered("Dialog"));
    engine()->postEvent(makeMessage<EvtA>());
    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre("Stays:EvtA"));

    // The name is free again for the next dialog of the kind.
    Probe again("Dialog", journal);
    EXPECT_TRUE(engine()->isRegistered("Dialog"));
}

TEST_F(EngineTest, ListenerThatNeverRegisteredItsNameIsForgottenWhenDestroyed)
{
    auto listener = std::make_unique<Probe>("OnlyListens", journal, false);
    listener->listen<EvtA>();
    listener.reset();
    engine()->postEvent(makeMessage<EvtA>());
    engine()->processMessages(); // would call a destroyed object otherwise
    EXPECT_THAT(journal, IsEmpty());
}

// Listeners are served by address; whichever comes first destroys the other, as a handler
// that closes a dialog would. The destroyed one must not be called (AddressSanitizer checks).
TEST_F(EngineTest, ReceiverDestroyedDuringEventDeliveryIsNotCalled)
{
    auto one = std::make_unique<Probe>("One", journal);
    auto two = std::make_unique<Probe>("Two", journal);
    one->listen<EvtA>();
    two->listen<EvtA>();
    const bool oneFirst = std::less<Vuz::ReceiverBase*>()(one->base(), two->base());
    Probe& first = oneFirst ? *one : *two;
    std::unique_ptr<Probe>& victim = oneFirst ? two : one;
    first.action = [&](const MessagePtr&) { victim.reset(); };

    engine()->postEvent(makeMessage<EvtA>());
    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre(first.getName() + ":EvtA"));
}

TEST_F(EngineTest, ReceiverDestroyedInNestedPassIsNotCalledByOuterPass)
{
    auto one = std::make_unique<Probe>("One", journal);
    auto two = std::make_unique<Probe>("Two", journal);
    one->listen<EvtA>().accept<MsgNumber>();
    two->listen<EvtA>();
    const bool oneFirst = std::less<Vuz::ReceiverBase*>()(one->base(), two->base());
    Probe& first = oneFirst ? *one : *two;
    std::unique_ptr<Probe>& victim = oneFirst ? two : one;
    Probe& messageTarget = oneFirst ? *one : *two;
    if (!oneFirst)
        messageTarget.accept<MsgNumber>();
    // The first listener opens a "modal loop": a nested pass whose message handler closes the
    // other listener.
    first.action = [&](const MessagePtr& message) {
        if (label(message) == "EvtA") {
            engine()->postMessage(makeMessage<MsgNumber>(1), messageTarget.getName());
            engine()->processMessages();
        } else {
            victim.reset();
        }
    };
    engine()->postEvent(makeMessage<EvtA>());
    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre(first.getName() + ":EvtA", first.getName() + ":MsgNumber#1"));
}

TEST_F(EngineTest, ReceiverDestroyedWhileWaitingToResumeIsNotCalled)
{
    useFakeCpuClock();
    std::vector<std::unique_ptr<Probe>> probes;
    for (const char* name : {"P1", "P2", "P3"})
        probes.push_back(std::make_unique<Probe>(name, journal));
    for (auto& p : probes) {
        p->listen<EvtA>();
        p->action = [&](const MessagePtr&) { spendMs(1); };
    }
    const std::vector<Probe*> order = inDeliveryOrder({probes[0].get(), probes[1].get(), probes[2].get()});
    engine()->postEvent(makeMessage<EvtA>());
    engine()->processMessages();
    ASSERT_EQ(journal.size(), 1u);

    const std::string survivor = order[2]->getName();
    for (auto& p : probes)
        if (p.get() == order[1])
            p.reset();
    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre(order[0]->getName() + ":EvtA", survivor + ":EvtA"));
}

class Resident : public Vuz::StaticReceiver
{
public:
    Resident()
    {
        setName("Resident");
        Vuz::Engine::instance()->registerReceiver(this);
    }
};

TEST_F(EngineTest, DestroyingStaticReceiverLeavesEngineUntouched)
{
    {
        Resident resident;
    }
    EXPECT_TRUE(engine()->isRegistered("Resident"));
    engine()->unregisterReceiver("Resident");
    EXPECT_FALSE(engine()->isRegistered("Resident"));
}

// Misuse is a programming error: it raises the broken assertion to the caller, and the engine's
// tables stay as they were.
TEST_F(EngineTest, MisuseRaisesItsAssertion)
{
    using ::testing::HasSubstr;
    using ::testing::ThrowsMessage;
    auto fails = [](const char* text) { return ThrowsMessage<std::logic_error>(HasSubstr(text)); };

    Probe same("Same", journal);
    same.accept<MsgNumber>();
    EXPECT_THAT([&] { Probe("Same", journal); }, fails("Specified receiver is already registered"));
    engine()->postMessage(makeMessage<MsgNumber>(1), "Same");
    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre("Same:MsgNumber#1")) << "the refused duplicate took nothing with it";

    EXPECT_THAT([&] { engine()->postMessage(makeMessage<MsgNumber>(1), "Nobody"); },
                fails("Cannot send message to unregister receiver"));
    EXPECT_THAT([&] { engine()->postMessage(MessagePtr(), "Same"); }, fails("message"));
    EXPECT_THAT([&] { engine()->postEvent(MessagePtr()); }, fails("event"));
    EXPECT_THAT([&] { engine()->unregisterReceiver("Nobody"); }, fails("Specified receiver is not registred"));
    EXPECT_THAT([&] { engine()->deliverMessage(makeMessage<MsgNumber>(1), "Nobody"); },
                fails("Cannot send message to unregister receiver"));
    EXPECT_THAT(
        [&] {
            auto gone = std::make_unique<Probe>("Gone", journal);
            gone.reset();
            engine()->postMessage(makeMessage<MsgNumber>(1), "Gone");
        },
        fails("Cannot send message to unregister receiver"));
}

TEST_F(EngineTest, MessageWithoutHandlerIsLoggedAsTheBrokenAssertion)
{
    LogFileCapture log;
    Probe bare("NoHandler", journal);
    engine()->sendMessage(makeMessage<MsgNumber>(1), "NoHandler");
    EXPECT_THAT(log.lines(), ElementsAre("!!!ERROR (NoHandler, MsgNumber): Assertion failed: Did you forget register "
                                         "proper message handler (vuz/HandlerSet)"));
}

} // namespace

// The main window runs a pass every millisecond: with nothing queued a pass must not even read the
// processor clock (a system call), and what is queued afterwards is still delivered by the next.
TEST_F(EngineTest, EmptyPassReadsNoClockAndLaterPostsStillArrive)
{
    int clockReads = 0;
    engine()->setCpuTimeSource([&] {
        ++clockReads;
        return cpuNs;
    });
    engine()->setTimeBudget(1);
    Probe probe("Probe", journal);
    probe.accept<MsgNumber>().listen<EvtA>();

    for (int pass = 0; pass < 3; ++pass)
        engine()->processMessages();
    EXPECT_EQ(clockReads, 0);
    EXPECT_TRUE(journal.empty());

    engine()->postMessage(makeMessage<MsgNumber>(1), "Probe");
    engine()->postEvent(makeMessage<EvtA>());
    engine()->processMessages();
    EXPECT_THAT(journal, ElementsAre("Probe:MsgNumber#1", "Probe:EvtA"));
    EXPECT_GT(clockReads, 0);
}
