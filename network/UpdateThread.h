#pragma once

#include "network/UpdateManager.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace Dazorez {

// The update thread: once the program is set up, a pass of the automatic update each day, at
// idle priority. It is ended by asking: every wait (for the settings, the 24-hour pause, a reply)
// wakes on terminate(), which then joins it. No thread is killed: one held outside the loop's reach
// (a question box waiting for its answer, say) is left to end on its own after a bounded wait, so
// that it cannot hold the program's shutdown.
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
    // Returns within StopWait; does nothing without a thread, so a second call and the
    // destructor after it are harmless.
    void terminate();
    bool isRunning() const { return _Thread.joinable(); }

    // How long terminate() waits for the thread to end.
    static const std::chrono::milliseconds StopWait;

    // Test seams.
    void setPassPause(std::chrono::milliseconds pause) { _PassPause = pause; }
    void setManagerSetup(std::function<void(UpdateManager&)> setup) { _ManagerSetup = std::move(setup); }

private:
    // What the thread works with. It belongs to the thread as much as to this object: a thread
    // left to end on its own keeps it after this object is gone.
    struct Run;

    UpdateSettings _Settings;
    ReadyCheck _Ready;
    std::chrono::milliseconds _PassPause{86400000};
    std::function<void(UpdateManager&)> _ManagerSetup;
    std::shared_ptr<Run> _Run;
    std::thread _Thread;
};

} // namespace Dazorez
