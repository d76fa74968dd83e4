#include "controller/Task.h"

#include "controller/TaskDispatcher.h"

#include <thread>

namespace Dazorez {

Task::~Task()
{
    _Finished = true;
}

void Task::dispatch()
{
    TaskDispatcher::instance()->addToDispatchQueue(shared_from_this());
}

void Task::waitUntilFinished() const
{
    while (!_Finished.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool Task::waitUntilFinished(std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!_Finished.load()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace Dazorez
