#pragma once

#include "network/UpdateManager.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Dazorez {

// The update thread: once the program is set up, a pass of the automatic update each day, at
// idle priority. It is ended by asking: every wait (for the settings, the 24-hour pause, a reply)
// wakes on terminate(), which then joins it. No thread is killed.
class UpdateThread
{
public:
    // Whether the program is set up yet (the option is_initialized by default).
    using ReadyCheck = std::function<bool()>;

    UpdateThread();
    explicit UpdateThread(UpdateSettings settings, ReadyCheck ready = {});
    ~UpdateThread();
    UpdateThread(const UpdateThread&) = delete;
    UpdateThread& operator=(const UpdateThread&) = delete;

    void start();
    void terminate();
    bool isRunning() const { return _Thread.joinable(); }

    // Test seams.
    void setPassPause(std::chrono::milliseconds pause) { _PassPause = pause; }
    void setManagerSetup(std::function<void(UpdateManager&)> setup) { _ManagerSetup = std::move(setup); }

private:
    void mainLoop();
    void pass(UpdateManager& manager);
    // False when stopped during the wait.
    bool sleepFor(std::chrono::milliseconds time);

    UpdateSettings _Settings;
    ReadyCheck _Ready;
    std::chrono::milliseconds _PassPause{86400000};
    std::function<void(UpdateManager&)> _ManagerSetup;
    std::atomic<bool> _StopFlag{false};
    std::mutex _Mutex;
    std::condition_variable _Wake;
    std::thread _Thread;
};

} // namespace Dazorez
