#include "utilities/ApplicationStatus.h"
#include "utilities/ApplicationStatusListener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace Dazorez;

namespace {

class CountingListener : public ApplicationStatusListener
{
public:
    void onApplicationStatus(int event) override
    {
        events.push_back(event);
        seenStatus.push_back(status ? status->status() : -1);
    }
    ApplicationStatus* status = nullptr;
    std::vector<int> events;
    std::vector<int> seenStatus;
};

class AtomicListener : public ApplicationStatusListener
{
public:
    void onApplicationStatus(int) override { ++calls; }
    std::atomic<int> calls{0};
};

} // namespace

TEST(ApplicationStatus, StartsNotYetKnownWithoutUserActivity)
{
    ApplicationStatus status;
    EXPECT_EQ(2, status.status());
    EXPECT_FALSE(status.userActivity());
    status.setUserActivity();
    EXPECT_TRUE(status.userActivity());
    // Storing a change with no listener only stores it.
    status.setStatus(1);
    EXPECT_EQ(1, status.status());
}

TEST(ApplicationStatus, NotifiesOnlyRealChangesAlwaysWithZero)
{
    ApplicationStatus status;
    CountingListener listener;
    listener.status = &status;
    status.addListener(&listener);
    status.addListener(&listener); // registered once only

    for (int value : {1, 1, 0, 0, 1})
        status.setStatus(value);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), listener.events);
    // Listeners read the new status through the object.
    EXPECT_EQ((std::vector<int>{1, 0, 1}), listener.seenStatus);
}

TEST(ApplicationStatus, TwoThreadsStoringTheSameChangeNotifyOnce)
{
    for (int round = 0; round < 200; ++round) {
        ApplicationStatus status;
        AtomicListener listener;
        status.addListener(&listener);
        std::atomic<bool> go{false};
        auto store = [&] {
            while (!go.load()) {
            }
            status.setStatus(1);
        };
        std::thread a(store), b(store);
        go = true;
        a.join();
        b.join();
        ASSERT_EQ(1, listener.calls.load()) << "round " << round;
    }
}

TEST(ApplicationStatus, AccessorReturnsTheOneObject)
{
    auto first = ApplicationStatus::instance();
    auto second = ApplicationStatus::instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
}

namespace {

// Slow to hear a change, so that a removal can arrive while it is being called.
class SlowListener : public ApplicationStatusListener
{
public:
    void onApplicationStatus(int) override
    {
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++calls;
    }
    std::atomic<bool> entered{false};
    std::atomic<int> calls{0};
};

} // namespace

TEST(ApplicationStatus, RemovedListenerIsNotCalledAfterItsRemoval)
{
    ApplicationStatus status;
    CountingListener listener;
    status.addListener(&listener);
    status.setStatus(1);
    status.removeListener(&listener);
    status.setStatus(0);
    EXPECT_EQ(std::vector<int>{0}, listener.events);

    // A removal during a call waits for the call to end: the listener may go right after it.
    SlowListener slow;
    status.addListener(&slow);
    std::thread changer([&] { status.setStatus(1); });
    while (!slow.entered) {
    }
    status.removeListener(&slow);
    EXPECT_EQ(1, slow.calls.load());
    changer.join();
    status.setStatus(0);
    EXPECT_EQ(1, slow.calls.load());
}
