#pragma once

#include <memory>

namespace Dazorez {

class Request;

// An object whose content can be fetched from the services (the share list, a stock's news set).
class RemoteObject
{
public:
    virtual ~RemoteObject() = default;
    // The request that fetches the content, ready for the worker pool; empty when there is
    // nothing to ask for.
    virtual std::shared_ptr<Request> requestUpdate() = 0;
};

} // namespace Dazorez
