#include "utilities/ApplicationStatus.h"
#include "utilities/ApplicationStatusListener.h"

#include <gtest/gtest.h>

#include <atomic>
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
