// Background download tasks: one thread per task, a name to cancel it by, and the map that knows
// which tasks still run.

#include "network/DataDownloader.h"

#include "network/DownloadInBackgroundThread.h"
#include "utilities/ThreadStop.h"
#include "vuz/events/Messages.h"

#include <vector>

namespace Dazorez {

namespace {

// How long the downloader's end waits for a cancelled task to return.
constexpr unsigned long TaskJoinTimeoutMs = 30000;

} // namespace

std::string DataDownloader::newTaskName()
{
    std::lock_guard<std::mutex> lock(_TaskNameMutex);
    ++_TaskNameCounter;
    return std::to_string(_TaskNameCounter);
}

std::string DataDownloader::runInBackground(Job job)
{
    const std::string name = newTaskName();
    std::lock_guard<std::mutex> lock(_TaskMapMutex);
    auto thread = std::make_shared<DownloadInBackgroundThread>([job, name] { job(name); }, name);
    _TaskMap[name] = thread;
    // By name rather than by the signal's sender: the thread object may be gone by the time the
    // queued call runs.
    connect(thread.get(), &QThread::finished, this, [this, name] { backgroundTaskFinished(name); });
    thread->start(QThread::InheritPriority);
    return name;
}

std::string DataDownloader::runInBackground(void (DataDownloader::*job)(const std::string& taskName))
{
    return runInBackground([this, job](const std::string& taskName) { (this->*job)(taskName); });
}

std::string DataDownloader::runInBackground(
    void (DataDownloader::*job)(const std::string& argument, const std::string& taskName), const std::string& argument)
{
    return runInBackground([this, job, argument](const std::string& taskName) { (this->*job)(argument, taskName); });
}

bool DataDownloader::isTaskCancelled(const std::string& taskName)
{
    std::lock_guard<std::mutex> lock(_TaskMapMutex);
    const auto task = _TaskMap.find(taskName);
    return task != _TaskMap.end() && task->second->cancelRequested;
}

bool DataDownloader::isBackgroundTaskFinished(const std::string& taskName)
{
    std::lock_guard<std::mutex> lock(_TaskMapMutex);
    const auto task = _TaskMap.find(taskName);
    if (task == _TaskMap.end())
        return true;
    if (!task->second->isFinished())
        return false;
    _TaskMap.erase(task);
    return true;
}

void DataDownloader::onCancelDownload(Vuz::MessagePtr message)
{
    const auto* cancel = static_cast<const MsgCancelDownload*>(message.get());
    std::lock_guard<std::mutex> lock(_TaskMapMutex);
    const auto task = _TaskMap.find(cancel->getDownloadName());
    if (task != _TaskMap.end())
        task->second->cancelRequested = true;
}

void DataDownloader::backgroundTaskFinished(const std::string& taskName)
{
    std::lock_guard<std::mutex> lock(_TaskMapMutex);
    const auto task = _TaskMap.find(taskName);
    if (task != _TaskMap.end() && task->second->isFinished())
        _TaskMap.erase(task);
}

void DataDownloader::cancelAndJoinTasks()
{
    std::vector<std::shared_ptr<DownloadInBackgroundThread>> running;
    {
        std::lock_guard<std::mutex> lock(_TaskMapMutex);
        for (auto& task : _TaskMap) {
            task.second->cancelRequested = true;
            running.push_back(task.second);
        }
    }
    for (const std::shared_ptr<DownloadInBackgroundThread>& thread : running) {
        thread->disconnect(this);
        if (!stopThreadWithin(thread.get(), TaskJoinTimeoutMs, LateThread::StaysWithCaller)) {
            // A thread object must not be destroyed while it runs; one that does not return in
            // time is left to the end of the process rather than killed.
            new std::shared_ptr<DownloadInBackgroundThread>(thread);
        }
    }
    std::lock_guard<std::mutex> lock(_TaskMapMutex);
    _TaskMap.clear();
}

} // namespace Dazorez
