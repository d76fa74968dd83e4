#include "utilities/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace Dazorez;

namespace {

struct Counted
{
    Counted() { ++constructed; }
    static std::atomic<int> constructed;
};
std::atomic<int> Counted::constructed{0};

struct FailsFirst
{
    FailsFirst()
    {
        if (attempts++ == 0)
            throw std::runtime_error("not yet");
    }
    static int attempts;
};
int FailsFirst::attempts = 0;

struct SlowToBuild : Singleton<SlowToBuild>
{
    SlowToBuild()
    {
        ++constructed;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    static std::atomic<int> constructed;
};
std::atomic<int> SlowToBuild::constructed{0};

} // namespace

TEST(ServiceInstance, OneObjectAndAStrongReferencePerCopy)
{
    auto first = serviceInstance<Counted>();
    const long base = first.use_count();
    {
        auto second = serviceInstance<Counted>();
        EXPECT_EQ(first.get(), second.get());
        EXPECT_EQ(base + 1, first.use_count());
    }
    EXPECT_EQ(base, first.use_count());
    EXPECT_EQ(1, Counted::constructed.load());
}

TEST(ServiceInstance, ThrowingConstructorLeavesTheAccessorReadyForAnotherTry)
{
    EXPECT_THROW(serviceInstance<FailsFirst>(), std::runtime_error);
    std::shared_ptr<FailsFirst> service;
    EXPECT_NO_THROW(service = serviceInstance<FailsFirst>());
    EXPECT_TRUE(service);
    EXPECT_EQ(2, FailsFirst::attempts);
}

TEST(ServiceInstance, FirstCallFromTwoThreadsCreatesOnce)
{
    std::shared_ptr<SlowToBuild> a, b;
    std::thread ta([&] { a = SlowToBuild::instance(); });
    std::thread tb([&] { b = SlowToBuild::instance(); });
    ta.join();
    tb.join();
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(1, SlowToBuild::constructed.load());
}
