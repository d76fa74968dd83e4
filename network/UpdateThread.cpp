#include "network/UpdateThread.h"

#include "platform/StandardFolders.h"
#include "platform/SystemMessageBox.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "utilities/Version.h"

#include <QCoreApplication>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace Dazorez {

namespace {

UpdateSettings programSettings()
{
    UpdateSettings settings = UpdateSettings::fromOptions(*ApplicationOptions::instance());
    settings.appDataFolder = applicationDataFolder();
    settings.programFolder = QCoreApplication::applicationDirPath().toStdString();
    settings.version = programBuild;
    return settings;
}

} // namespace

UpdateThread::UpdateThread()
    : UpdateThread(programSettings())
{
}

UpdateThread::UpdateThread(UpdateSettings settings, ReadyCheck ready)
    : _Settings(std::move(settings))
    , _Ready(ready ? std::move(ready)
                   : ReadyCheck([] { return ApplicationOptions::instance()->contains(Option::IsInitialized); }))
{
}

struct UpdateThread::Run
{
    Run(UpdateSettings settings, ReadyCheck ready, std::chrono::milliseconds passPause,
        std::function<void(UpdateManager&)> managerSetup)
        : settings(std::move(settings))
        , ready(std::move(ready))
        , passPause(passPause)
        , managerSetup(std::move(managerSetup))
    {
    }

    void mainLoop();
    // False when stopped during the wait.
    bool sleepFor(std::chrono::milliseconds time);

    const UpdateSettings settings;
    const ReadyCheck ready;
    const std::chrono::milliseconds passPause;
    const std::function<void(UpdateManager&)> managerSetup;
    std::atomic<bool> stopFlag{false};
    std::mutex mutex;
    std::condition_variable wake;
    // Set under the mutex as the thread's last step.
    bool ended = false;
    std::condition_variable endedSignal;
};

const std::chrono::milliseconds UpdateThread::StopWait{4500};

UpdateThread::~UpdateThread()
{
    terminate();
}

void UpdateThread::start()
{
    if (_Thread.joinable())
        return;
    // A run of its own each time: one left to end by itself keeps its stop flag set.
    _Run = std::make_shared<Run>(_Settings, _Ready, _PassPause, _ManagerSetup);
    _Thread = std::thread([run = _Run] {
        // The update is the least urgent work of the program.
        sched_param parameter{};
        if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &parameter) != 0)
            LogManager::instance()->log("updateThread priority error");
        run->mainLoop();
        {
            std::lock_guard<std::mutex> lock(run->mutex);
            run->ended = true;
        }
        run->endedSignal.notify_all();
    });
}

void UpdateThread::terminate()
{
    if (!_Run)
        return;
    {
        std::lock_guard<std::mutex> lock(_Run->mutex);
        _Run->stopFlag = true;
    }
    _Run->wake.notify_all();
    if (!_Thread.joinable())
        return;
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(_Run->mutex);
        ended = _Run->endedSignal.wait_for(lock, StopWait, [this] { return _Run->ended; });
    }
    if (ended) {
        _Thread.join();
        return;
    }
    LogManager::instance()->log("Terminating updateThread error");
    _Thread.detach();
}

bool UpdateThread::Run::sleepFor(std::chrono::milliseconds time)
{
    std::unique_lock<std::mutex> lock(mutex);
    return !wake.wait_for(lock, time, [this] { return stopFlag.load(); });
}

void UpdateThread::Run::mainLoop()
{
    if (settings.host.empty()) {
        LogManager::instance()->log("Automatic update off: no update host is set (option update_host)");
        return;
    }
    while (!stopFlag) {
        try {
            if (!ready()) {
                sleepFor(std::chrono::milliseconds(1000));
                continue;
            }
            UpdateManager manager(settings, &stopFlag);
            if (managerSetup)
                managerSetup(manager);
            while (!stopFlag) {
                bool updaterStarted = false;
                if (manager.requestUpdateList() && !stopFlag
                    && SystemMessageBox::instance()->question(SystemMessageBox::UpdateAvailable)) {
                    // A bound on the passes: a host that keeps serving files that do not match
                    // its own list fails the digest check and ends the pass anyway.
                    for (int round = 0; round < 3 && !stopFlag; ++round) {
                        manager.downloadAll();
                        if (!manager.requestUpdateList())
                            break;
                    }
                }
                if (!stopFlag && manager.hasFilesToInstall()
                    && SystemMessageBox::instance()->question(SystemMessageBox::UpdateDownloaded))
                    updaterStarted = manager.startUpdater();
                if (updaterStarted || !sleepFor(passPause))
                    break;
            }
            if (!stopFlag && !sleepFor(passPause))
                break;
        } catch (const std::exception& error) {
            if (stopFlag)
                break;
            LogManager::instance()->addEntry(error.what(), 0);
            LogManager::instance()->log(error.what());
            // A failed pass (no reply, a refused list, a bad digest) waits for the next day.
            if (!sleepFor(passPause))
                break;
        } catch (...) {
            if (stopFlag)
                break;
            LogManager::instance()->addEntry("Unexceptet exception updateThread", 0);
            if (!sleepFor(passPause))
                break;
        }
    }
}

} // namespace Dazorez
