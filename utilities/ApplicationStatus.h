#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

namespace Dazorez {

class ApplicationStatusListener;

// How the last exchange with the services went, and whether the user has done anything.
class ApplicationStatus
{
public:
    enum Status { Failed = 0, Succeeded = 1, NotYetKnown = 2 };

    static std::shared_ptr<ApplicationStatus> instance();

    ApplicationStatus();
    ApplicationStatus(const ApplicationStatus&) = delete;
    ApplicationStatus& operator=(const ApplicationStatus&) = delete;

    int status() const { return _Status.load(); }
    // Stores the new status; only a real change notifies the listeners (with 0). When two
    // threads store the same new value at once, only one of them notifies.
    void setStatus(int newStatus);
    void notifyListeners(int event);

    // Listeners are not owned. A listener must neither add nor remove listeners while it is
    // called; once removeListener has returned it is not called again.
    void addListener(ApplicationStatusListener* listener);
    void removeListener(ApplicationStatusListener* listener);

    bool userActivity() const { return _UserActivity.load(); }
    void setUserActivity() { _UserActivity.store(true); }
    // The idle logic that reads the flag starts it again.
    void clearUserActivity() { _UserActivity.store(false); }

private:
    std::atomic<int> _Status{NotYetKnown};
    std::atomic<bool> _UserActivity{false};
    std::mutex _ListenersMutex;
    std::set<ApplicationStatusListener*> _Listeners;
};

} // namespace Dazorez
