#include "utilities/ApplicationStatus.h"

#include "utilities/ApplicationStatusListener.h"
#include "utilities/Singleton.h"

namespace Dazorez {

std::shared_ptr<ApplicationStatus> ApplicationStatus::instance()
{
    return serviceInstance<ApplicationStatus>();
}

ApplicationStatus::ApplicationStatus() = default;

void ApplicationStatus::setStatus(int newStatus)
{
    if (_Status.exchange(newStatus) != newStatus)
        notifyListeners(0);
}

void ApplicationStatus::notifyListeners(int event)
{
    // Called under the lock, so that a listener that has left the set (a window being destroyed)
    // is never called afterwards. Listeners only queue the event and read the status.
    std::lock_guard<std::mutex> lock(_ListenersMutex);
    for (ApplicationStatusListener* listener : _Listeners)
        listener->onApplicationStatus(event);
}

void ApplicationStatus::addListener(ApplicationStatusListener* listener)
{
    std::lock_guard<std::mutex> lock(_ListenersMutex);
    _Listeners.insert(listener);
}

void ApplicationStatus::removeListener(ApplicationStatusListener* listener)
{
    std::lock_guard<std::mutex> lock(_ListenersMutex);
    _Listeners.erase(listener);
}

} // namespace Dazorez

