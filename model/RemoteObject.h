#pragma once

namespace Dazorez {

// An object whose content can be fetched from the services (the share list, a stock's news set).
class RemoteObject
{
public:
    virtual ~RemoteObject() = default;
    virtual void requestUpdate() = 0;
};

} // namespace Dazorez
