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
    std::set<ApplicationStatusListener*> listeners;
    {
        std::lock_guard<std::mutex> lock(_ListenersMutex);
        listeners = _Listeners;
    }
    for (ApplicationStatusListener* listener : listeners)
        listener->onApplicationStatus(event);
}

void ApplicationStatus::addListener(ApplicationStatusListener* listener)
{
    std::lock_guard<std::mutex> lock(_ListenersMutex);
    _Listeners.insert(listener);
}

} // namespace Dazorez

