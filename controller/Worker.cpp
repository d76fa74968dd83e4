#include "controller/Worker.h"

#include "controller/TaskDispatcher.h"
#include "utilities/LogManager.h"

#include <exception>
#include <string>

namespace Dazorez {

namespace {

void logWorkerError(const std::string& text)
{
    LogManager::instance()->log(text);
}

} // namespace

Worker::~Worker()
{
    _Stop = true;
    // The thread ends by itself once it sees the flag; nobody waits for it here.
    if (_Thread && _Thread->joinable())
        _Thread->detach();
}

void Worker::setDispatcher(const std::shared_ptr<TaskDispatcher>& dispatcher)
{
    _Dispatcher = dispatcher;
}

void Worker::start()
{
    std::shared_ptr<Worker> self = shared_from_this();
    _Thread = std::make_shared<std::thread>([self] { self->run(); });
}

void Worker::run()
{
    try {
        while (!_Stop) {
            TaskPtr task;
            if (const auto dispatcher = _Dispatcher.lock())
                task = dispatcher->getNextTask();
            else
                break;
            if (task)
                runTask(*task);
            sleepUnlessStopped(task != nullptr);
        }
    } catch (const std::exception& e) {
        logWorkerError(std::string("!!!ERROR: Worker unhandled exception: ") + e.what());
    } catch (...) {
        logWorkerError("!!!ERROR: Worker unhandled exception");
    }
    std::lock_guard<std::mutex> lock(_Mutex);
    _Ended = true;
    _Wake.notify_all();
}

void Worker::runTask(Task& task)
{
    // A failing task costs only itself: the pool keeps its size.
    try {
        task.run();
    } catch (const std::exception& e) {
        logWorkerError(std::string("!!!ERROR: Worker unhandled exception: ") + e.what());
    } catch (...) {
        logWorkerError("!!!ERROR: Worker unhandled exception");
    }
    task._Finished = true;
}

void Worker::sleepUnlessStopped(bool ranTask)
{
    std::unique_lock<std::mutex> lock(_Mutex);
    if (ranTask) {
        _Wake.wait_for(lock, PollInterval, [this] { return _Stop.load(); });
        return;
    }
    // The flag is set under this lock, so a task queued after the empty look is never missed.
    _Wake.wait(lock, [this] { return _Stop.load() || _TaskQueued; });
    _TaskQueued = false;
}

void Worker::wake()
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _TaskQueued = true;
    _Wake.notify_all();
}

void Worker::stop()
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Stop = true;
    _Wake.notify_all();
}

bool Worker::join(std::chrono::milliseconds timeout)
{
    if (!_Thread || !_Thread->joinable())
        return true;
    if (_Thread->get_id() == std::this_thread::get_id()) {
        // The pool is being torn down from this worker's own thread: it ends after this.
        _Stop = true;
        return true;
    }
    {
        std::unique_lock<std::mutex> lock(_Mutex);
        if (!_Wake.wait_for(lock, timeout, [this] { return _Ended; }))
            return false;
    }
    _Thread->join();
    return true;
}

} // namespace Dazorez
