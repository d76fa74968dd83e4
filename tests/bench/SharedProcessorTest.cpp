#include "bench/support/SharedProcessor.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace Dazorez {
namespace Testing {
namespace {

// A hang guard only: the child is started and stopped, it does nothing in between.
const int HangGuardMs = 10000;

// The processors a thread or process may run on, as a count and the one it holds when alone.
struct Processors
{
    int count = 0;
    int first = -1;
};

Processors processorsOf(pid_t id)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    Processors result;
    if (sched_getaffinity(id, sizeof(set), &set) != 0)
        return result;
    result.count = CPU_COUNT(&set);
    for (int cpu = 0; cpu < CPU_SETSIZE && result.first < 0; ++cpu)
        if (CPU_ISSET(cpu, &set))
            result.first = cpu;
    return result;
}

// A thread of the program that ends between the listing of its threads and its turn to be held
// takes nothing from the comparison: holding it does not fail.
TEST(SharedProcessorTest, AThreadThatEndedIsNoFailure)
{
    pid_t ended = 0;
    std::thread thread([&ended] { ended = static_cast<pid_t>(syscall(SYS_gettid)); });
    thread.join();
    ASSERT_GT(ended, 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    EXPECT_TRUE(DzBench::holdThread(ended, one));
}

// The program's threads and the calling thread run on one processor while the holder lives; the
// calling thread gets its own processors back afterwards.
TEST(SharedProcessorTest, HoldsTheProgramOnTheCallersProcessor)
{
    if (processorsOf(0).count < 2)
        GTEST_SKIP() << "one processor: nothing to hold";
    const Processors before = processorsOf(0);
    QProcess child;
    child.start("sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted(HangGuardMs));
    {
        const DzBench::SharedProcessor processor(child.processId());
        ASSERT_TRUE(processor.held());
        const Processors caller = processorsOf(0);
        const Processors program = processorsOf(static_cast<pid_t>(child.processId()));
        EXPECT_EQ(caller.count, 1);
        EXPECT_EQ(program.count, 1);
        EXPECT_EQ(program.first, caller.first);
    }
    EXPECT_EQ(processorsOf(0).count, before.count);
    child.kill();
    child.waitForFinished(HangGuardMs);
}

} // namespace
} // namespace Testing
} // namespace Dazorez
