#include "network/UpdateThread.h"

#include "platform/StandardFolders.h"
#include "platform/SystemMessageBox.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "utilities/Version.h"

#include <QCoreApplication>

#include <pthread.h>
#include <sched.h>

#include <exception>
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
    , _Ready(ready ? std::move(ready) : ReadyCheck([] { return ApplicationOptions::instance()->contains("is_initialized"); }))
{
}

UpdateThread::~UpdateThread()
{
    terminate();
}

void UpdateThread::start()
{
    if (_Thread.joinable())
        return;
    _StopFlag = false;
    _Thread = std::thread([this] {
        // The update is the least urgent work of the program.
        sched_param parameter{};
        if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &parameter) != 0)
            LogManager::instance()->log("updateThread priority error");
        mainLoop();
    });
}

void UpdateThread::terminate()
{
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _StopFlag = true;
    }
    _Wake.notify_all();
    if (_Thread.joinable())
        _Thread.join();
}

bool UpdateThread::sleepFor(std::chrono::milliseconds time)
{
    std::unique_lock<std::mutex> lock(_Mutex);
    return !_Wake.wait_for(lock, time, [this] { return _StopFlag.load(); });
}

void UpdateThread::mainLoop()
{
    if (_Settings.host.empty()) {
        LogManager::instance()->log("Automatic update off: no update host is set (option update_host)");
        return;
    }
    while (!_StopFlag) {
        try {
            if (!_Ready()) {
                sleepFor(std::chrono::milliseconds(1000));
                continue;
            }
            UpdateManager manager(_Settings, &_StopFlag);
            if (_ManagerSetup)
                _ManagerSetup(manager);
            while (!_StopFlag) {
                bool updaterStarted = false;
                if (manager.requestUpdateList() && !_StopFlag
                    && SystemMessageBox::instance()->question(SystemMessageBox::UpdateAvailable)) {
                    // A bound on the passes: a host that keeps serving files that do not match
                    // its own list fails the digest check and ends the pass anyway.
                    for (int round = 0; round < 3 && !_StopFlag; ++round) {
                        manager.downloadAll();
                        if (!manager.requestUpdateList())
                            break;
                    }
                }
                if (!_StopFlag && manager.hasFilesToInstall()
                    && SystemMessageBox::instance()->question(SystemMessageBox::UpdateDownloaded))
                    updaterStarted = manager.startUpdater();
                if (updaterStarted || !sleepFor(_PassPause))
                    break;
            }
            if (!_StopFlag && !sleepFor(_PassPause))
                break;
        } catch (const std::exception& error) {
            if (_StopFlag)
                break;
            LogManager::instance()->addEntry(error.what(), 0);
            LogManager::instance()->log(error.what());
            // A failed pass (no reply, a refused list, a bad digest) waits for the next day.
            if (!sleepFor(_PassPause))
                break;
        } catch (...) {
            if (_StopFlag)
                break;
            LogManager::instance()->addEntry("Unexceptet exception updateThread", 0);
            if (!sleepFor(_PassPause))
                break;
        }
    }
}

} // namespace Dazorez
