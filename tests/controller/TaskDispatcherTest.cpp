#include "controller/Task.h"
#include "controller/TaskDispatcher.h"
#include "support/LogFileCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Dazorez;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Writes its label into a shared list when it runs; may throw instead.
class Recorder : public Task
{
public:
    Recorder(std::string label, std::vector<std::string>& ran, std::mutex& mutex, int priority = 2)
        : _Label(std::move(label)), _Ran(ran), _Mutex(mutex)
    {
        setPriority(priority);
    }

    std::function<void()> body;

    void run() override
    {
        {
            std::lock_guard<std::mutex> lock(_Mutex);
            _Ran.push_back(_Label);
        }
        if (body)
            body();
        _Finished = true;
    }

    const std::string& label() const { return _Label; }

private:
    const std::string _Label;
    std::vector<std::string>& _Ran;
    std::mutex& _Mutex;
};

class TaskDispatcherTest : public ::testing::Test
{
protected:
    std::shared_ptr<Recorder> task(const std::string& label, int priority = 2)
    {
        return std::make_shared<Recorder>(label, ran, mutex, priority);
    }
    std::vector<std::string> drain()
    {
        std::vector<std::string> labels;
        while (TaskPtr next = dispatcher->getNextTask())
            labels.push_back(static_cast<Recorder&>(*next).label());
        return labels;
    }
    std::vector<std::string> ranSoFar()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ran;
    }

    std::shared_ptr<TaskDispatcher> dispatcher = std::make_shared<TaskDispatcher>();
    std::vector<std::string> ran;
    std::mutex mutex;
};

TEST_F(TaskDispatcherTest, HigherPriorityFirstAndArrivalOrderWithinOne)
{
    for (const char* label : {"low1", "low2", "low3"})
        dispatcher->addToDispatchQueue(task(label, 3));
    dispatcher->addToDispatchQueue(task("normal1"));
    dispatcher->addToDispatchQueue(task("high1", 1));
    dispatcher->addToDispatchQueue(task("normal2"));
    dispatcher->addToDispatchQueue(task("high2", 1));

    EXPECT_THAT(drain(), ElementsAre("high1", "high2", "normal1", "normal2", "low1", "low2", "low3"));
    EXPECT_EQ(dispatcher->getNextTask(), nullptr);
}

TEST_F(TaskDispatcherTest, PriorityZeroIsRefusedAndOthersOutsideTheRangeAreIgnored)
{
    LogFileCapture log;
    dispatcher->addToDispatchQueue(task("kept"));
    try {
        dispatcher->addToDispatchQueue(task("zero", 0));
        FAIL() << "priority 0 was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not implemented: TaskDispatcher::addToDispatchQueue");
    }
    dispatcher->addToDispatchQueue(task("seven", 7));
    dispatcher->addToDispatchQueue(task("negative", -1));
    EXPECT_THAT(drain(), ElementsAre("kept"));
    EXPECT_THAT(log.lines(), ElementsAre("TaskDispatcher: task of priority 7 not queued",
                                         "TaskDispatcher: task of priority -1 not queued"));
}

TEST(TaskDispatcherWorkerCountTest, OneFewerThanProcessorsAndAtLeastOne)
{
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 3},
                                                    {5, 4}, {6, 5}, {7, 6}, {8, 7}};
    for (const auto& [processors, workers] : cases)
        EXPECT_EQ(TaskDispatcher::workerCountFor(processors), workers) << processors << " processors";
}

TEST_F(TaskDispatcherTest, WorkersRunQueuedTasksByPriorityAndStopWhenAsked)
{
    // Queued before the worker starts, so the one worker shows the dispatch order.
    std::vector<std::shared_ptr<Recorder>> tasks = {task("c", 3), task("b1"), task("a", 1), task("b2")};
    for (const auto& t : tasks)
        dispatcher->addToDispatchQueue(t);
    dispatcher->startWorkers(0);
    EXPECT_EQ(dispatcher->workerCount(), 0);
    dispatcher->startWorkers(1);

    for (const auto& t : tasks)
        ASSERT_TRUE(t->waitUntilFinished(std::chrono::seconds(10)));
    EXPECT_THAT(ranSoFar(), ElementsAre("a", "b1", "b2", "c"));
    EXPECT_TRUE(dispatcher->stopWorkers(std::chrono::seconds(10)));
    EXPECT_EQ(dispatcher->workerCount(), 0);

    // Nothing runs after the stop.
    auto late = task("late");
    dispatcher->addToDispatchQueue(late);
    EXPECT_FALSE(late->waitUntilFinished(std::chrono::milliseconds(50)));
}

TEST_F(TaskDispatcherTest, ThrowingTaskIsLoggedAndItsWorkerGoesOn)
{
    LogFileCapture log;
    auto failing = task("failing");
    failing->body = [] { throw std::runtime_error("x"); };
    auto unknown = task("unknown");
    unknown->body = [] { throw 7; };
    auto next = task("next");
    for (const auto& t : {failing, unknown, next})
        dispatcher->addToDispatchQueue(t);
    dispatcher->startWorkers(1);

    ASSERT_TRUE(next->waitUntilFinished(std::chrono::seconds(10)));
    EXPECT_TRUE(failing->isFinished()) << "a waiter on a failed task must not hang";
    EXPECT_TRUE(unknown->isFinished());
    EXPECT_THAT(ranSoFar(), ElementsAre("failing", "unknown", "next"));
    EXPECT_EQ(dispatcher->workerCount(), 1);
    EXPECT_TRUE(dispatcher->stopWorkers(std::chrono::seconds(10)));
    EXPECT_THAT(log.lines(), ElementsAre("!!!ERROR: Worker unhandled exception: x",
                                         "!!!ERROR: Worker unhandled exception"));
}

TEST_F(TaskDispatcherTest, ManyWorkersShareTheQueueAndEachTaskRunsOnce)
{
    std::vector<std::shared_ptr<Recorder>> tasks;
    for (int i = 0; i < 60; ++i) {
        tasks.push_back(task(std::to_string(i), 1 + i % 3));
        dispatcher->addToDispatchQueue(tasks.back());
    }
    dispatcher->startWorkers(3);
    EXPECT_EQ(dispatcher->workerCount(), 3);
    for (const auto& t : tasks)
        ASSERT_TRUE(t->waitUntilFinished(std::chrono::seconds(10)));
    EXPECT_TRUE(dispatcher->stopWorkers(std::chrono::seconds(10)));
    std::vector<std::string> labels = ranSoFar();
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(std::unique(labels.begin(), labels.end()), labels.end());
    EXPECT_EQ(labels.size(), tasks.size());
}

TEST_F(TaskDispatcherTest, StopWaitsBoundedForABusyWorker)
{
    std::atomic<bool> release{false};
    auto busy = task("busy");
    busy->body = [&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    dispatcher->addToDispatchQueue(busy);
    dispatcher->startWorkers(1);
    while (ranSoFar().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(dispatcher->stopWorkers(std::chrono::milliseconds(50)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    release = true;
    EXPECT_TRUE(busy->waitUntilFinished(std::chrono::seconds(10)));
}

TEST(TaskTest, WaitReturnsAtOnceForAFinishedTaskAndGivesUpOnOneNeverRun)
{
    std::vector<std::string> ran;
    std::mutex mutex;
    auto done = std::make_shared<Recorder>("done", ran, mutex);
    done->run();
    EXPECT_TRUE(done->isFinished());
    // No time at all to wait, and none needed.
    EXPECT_TRUE(done->waitUntilFinished(std::chrono::milliseconds(0)));
    done->waitUntilFinished();

    auto never = std::make_shared<Recorder>("never", ran, mutex);
    EXPECT_FALSE(never->waitUntilFinished(std::chrono::milliseconds(20)));
}

TEST(TaskTest, DispatchQueuesInTheProcessWidePool)
{
    std::vector<std::string> ran;
    std::mutex mutex;
    auto t = std::make_shared<Recorder>("global", ran, mutex, 3);
    t->dispatch();
    EXPECT_EQ(TaskDispatcher::instance()->getNextTask(), t);
}

} // namespace

// Idle workers sleep until a task is queued rather than looking every 10 ms: no task queued while
// they sleep, one or more at once, may be left waiting.
TEST_F(TaskDispatcherTest, TasksQueuedWhileWorkersSleepAllRun)
{
    dispatcher->startWorkers(2);
    for (int round = 0; round < 3; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::vector<std::shared_ptr<Recorder>> tasks;
        for (int i = 0; i < 1 + 3 * round; ++i)
            tasks.push_back(task("round " + std::to_string(round) + " task " + std::to_string(i)));
        for (const auto& t : tasks)
            dispatcher->addToDispatchQueue(t);
        for (const auto& t : tasks)
            ASSERT_TRUE(t->waitUntilFinished(std::chrono::seconds(10))) << "round " << round;
    }
    EXPECT_EQ(ranSoFar().size(), 1u + 4u + 7u);
    EXPECT_TRUE(dispatcher->stopWorkers(std::chrono::seconds(10)));
}
