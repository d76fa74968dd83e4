#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace Dazorez {

class Worker;

// A unit of work for the worker pool (a service request, for instance). Owned by shared
// pointers: the dispatching caller keeps one to wait for the task or to read its result.
class Task : public std::enable_shared_from_this<Task>
{
public:
    Task() = default;
    virtual ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // The work, on a worker thread. Should set _Finished as its last act; the worker sets it
    // too once run() is over, however it ended, so that no waiter is left hanging.
    virtual void run() = 0;

    // Queues the task in the process-wide pool by its priority.
    void dispatch();

    // Returns once the task has finished, looking every millisecond.
    void waitUntilFinished() const;
    // The same, giving up after the timeout; true when the task has finished.
    bool waitUntilFinished(std::chrono::milliseconds timeout) const;

    bool isFinished() const { return _Finished.load(); }
    std::int32_t getPriority() const { return _Priority; }
    // 1 is served first, then 2, then 3. Set before the task is dispatched.
    void setPriority(std::int32_t priority) { _Priority = priority; }

protected:
    std::int32_t _Priority = 2;
    // Written on the worker thread, read on the waiting one.
    std::atomic<bool> _Finished{false};

private:
    friend class Worker;
};

using TaskPtr = std::shared_ptr<Task>;

} // namespace Dazorez
