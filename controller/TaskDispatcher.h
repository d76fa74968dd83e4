#pragma once

#include "controller/Task.h"
#include "utilities/Singleton.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace Dazorez {

class Worker;

// The worker pool: three first-in-first-out queues of tasks by priority and the workers that
// empty them. Priority 1 is served first, then 2, then 3.
class TaskDispatcher : public Singleton<TaskDispatcher>, public std::enable_shared_from_this<TaskDispatcher>
{
public:
    // How long the destructor waits for the workers to finish their current tasks.
    static constexpr std::chrono::milliseconds StopTimeout{5000};

    TaskDispatcher();
    virtual ~TaskDispatcher();
    TaskDispatcher(const TaskDispatcher&) = delete;
    TaskDispatcher& operator=(const TaskDispatcher&) = delete;

    // Priority 0 throws; any priority other than 1 to 3 is not queued.
    void addToDispatchQueue(TaskPtr task);
    // The first task of the highest non-empty priority, or an empty pointer.
    TaskPtr getNextTask();

    // Starts count more workers (none for 0 or less). The dispatcher must be owned by a
    // shared pointer.
    void startWorkers(int count);
    // Stops every worker and joins it, waiting at most the timeout in all; false when a worker
    // was still busy with a task when the time ran out (it then ends after that task).
    bool stopWorkers(std::chrono::milliseconds timeout);
    int workerCount() const;

    // One worker fewer than the processors, and at least one.
    static int workerCountFor(int processors);

private:
    std::deque<TaskPtr> _Tasks[3];
    std::vector<std::shared_ptr<Worker>> _Workers;
    mutable std::mutex _Mutex;
};

} // namespace Dazorez
