#pragma once

namespace Dazorez {

// Hears of changes of the connection status. Called on the download thread that made the
// change, so an implementation must not touch widgets there.
class ApplicationStatusListener
{
public:
    // event is 0: the connection status changed; read it through ApplicationStatus::instance().
    virtual void onApplicationStatus(int event) = 0;

protected:
    // Listeners are never owned or deleted through this interface.
    ~ApplicationStatusListener() = default;
};

} // namespace Dazorez
