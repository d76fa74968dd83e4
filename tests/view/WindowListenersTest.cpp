// The data layer and the connection status reach the main window directly, from their own threads.

#include "MainWindowTestSupport.h"

#include "utilities/ApplicationStatus.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/NameEvents.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class EodEvents : public Vuz::Receiver
{
public:
    EodEvents()
    {
        setName("WindowListenersTestEodEvents");
        Vuz::Engine::instance()->registerReceiver(this);
        setHandler(Vuz::messageTypeId<EvtEodShareChanged>(), this, &EodEvents::onEod);
        Vuz::Engine::instance()->registerEventListener(Vuz::messageTypeId<EvtEodShareChanged>(), this);
    }
    std::vector<std::string> names;

private:
    void onEod(Vuz::MessagePtr event) { names.push_back(std::static_pointer_cast<EvtEodShareChanged>(event)->getName()); }
};

using WindowListenersTest = MainWindowFixture;

TEST_F(WindowListenersTest, ShareDownloadReachesTheWindowBeforeItsEvent)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    EodEvents events;
    Vuz::Engine::instance()->processMessages();
    events.names.clear();

    std::thread download([this] { _Database->publishEodShareChanged("KGHM", "KGH"); });
    download.join();
    // The window's queue holds the share while the engine has delivered nothing yet.
    window->idleUpdateEod();
    EXPECT_EQ(window->eods, std::vector<std::string>{"KGHM"});
    EXPECT_TRUE(events.names.empty());
    Vuz::Engine::instance()->processMessages();
    EXPECT_EQ(events.names, std::vector<std::string>{"KGHM"});
}

TEST_F(WindowListenersTest, SameStatusTwiceReachesTheWindowOnce)
{
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    ApplicationStatus& status = *ApplicationStatus::instance();
    const int before = status.status();
    window->idleFunction(false); // the status queued by initialising
    window->statuses.clear();

    const int other = before == 1 ? 0 : 1;
    std::thread network([&] {
        status.setStatus(other);
        status.setStatus(other);
        status.setStatus(before);
    });
    network.join();
    for (int i = 0; i < 4; ++i)
        window->idleFunction(false);
    EXPECT_EQ(window->statuses, (std::vector<int>{other, before}));
}

} // namespace
