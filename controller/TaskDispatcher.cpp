#include "controller/TaskDispatcher.h"

#include "controller/Worker.h"
#include "utilities/LogManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Dazorez {

TaskDispatcher::TaskDispatcher() = default;

TaskDispatcher::~TaskDispatcher()
{
    stopWorkers(StopTimeout);
}

void TaskDispatcher::addToDispatchQueue(TaskPtr task)
{
    const std::int32_t priority = task->getPriority();
    if (priority == 0)
        throw std::runtime_error("Not implemented: TaskDispatcher::addToDispatchQueue");
    if (priority < 1 || priority > 3) {
        // Nobody would ever run it; a waiter without a time limit would wait for ever.
        LogManager::instance()->log("TaskDispatcher: task of priority " + std::to_string(priority)
                                    + " not queued");
        return;
    }
    std::vector<std::shared_ptr<Worker>> workers;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _Tasks[priority - 1].push_back(std::move(task));
        workers = _Workers;
    }
    // Outside the lock: a woken worker's first step is to take it.
    for (const auto& worker : workers)
        worker->wake();
}

TaskPtr TaskDispatcher::getNextTask()
{
    std::lock_guard<std::mutex> lock(_Mutex);
    for (auto& queue : _Tasks) {
        if (!queue.empty()) {
            TaskPtr task = std::move(queue.front());
            queue.pop_front();
            return task;
        }
    }
    return TaskPtr();
}

void TaskDispatcher::startWorkers(int count)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    for (int i = 0; i < count; ++i) {
        auto worker = std::make_shared<Worker>();
        _Workers.push_back(worker);
        worker->setDispatcher(shared_from_this());
        worker->start();
    }
}

bool TaskDispatcher::stopWorkers(std::chrono::milliseconds timeout)
{
    std::vector<std::shared_ptr<Worker>> workers;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        workers.swap(_Workers);
    }
    for (const auto& worker : workers)
        worker->stop();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool allJoined = true;
    for (const auto& worker : workers) {
        const auto left = std::max(std::chrono::steady_clock::duration::zero(),
                                   deadline - std::chrono::steady_clock::now());
        if (!worker->join(std::chrono::duration_cast<std::chrono::milliseconds>(left))) {
            allJoined = false;
            LogManager::instance()->log("TaskDispatcher: a worker did not stop in time");
        }
    }
    return allJoined;
}

int TaskDispatcher::workerCount() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return static_cast<int>(_Workers.size());
}

int TaskDispatcher::workerCountFor(int processors)
{
    return std::max(1, processors - 1);
}

} // namespace Dazorez
