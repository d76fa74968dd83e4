#pragma once

#include "controller/Task.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace Dazorez {

class TaskDispatcher;

// One thread of the pool: takes the next task, runs it, sleeps 10 ms, until told to stop. A look
// that finds no task sleeps until the dispatcher queues one: seven idle threads waking a hundred
// times a second would cost an idle program more than its own event loop.
// The thread holds its worker alive while it runs, so destroying the last outside reference
// never leaves the thread with a dangling worker.
class Worker : public std::enable_shared_from_this<Worker>
{
public:
    static constexpr std::chrono::milliseconds PollInterval{10};

    Worker() = default;
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // The worker only looks the dispatcher up; it does not keep the pool alive.
    void setDispatcher(const std::shared_ptr<TaskDispatcher>& dispatcher);
    void start();
    // The thread body.
    void run();

    // Sets the stop flag and cuts the current sleep short; a running task is not interrupted.
    void stop();
    // Waits for the thread to end; true when it ended and was joined (or never started).
    bool join(std::chrono::milliseconds timeout);
    // A task was queued: cuts short the sleep of a look that found none (or the next such sleep).
    void wake();

private:
    void runTask(Task& task);
    void sleepUnlessStopped(bool ranTask);

    std::atomic<bool> _Stop{false};
    std::weak_ptr<TaskDispatcher> _Dispatcher;
    std::shared_ptr<std::thread> _Thread;

    std::mutex _Mutex;
    std::condition_variable _Wake;
    bool _Ended = false;
    bool _TaskQueued = false;
};

} // namespace Dazorez
