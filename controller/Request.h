#pragma once

#include "controller/Task.h"

#include <functional>
#include <list>
#include <memory>

namespace Dazorez {

class Request;
using RequestPtr = std::shared_ptr<Request>;

// A task that hands its outcome to callbacks registered by whoever built it, in the order they
// were added. The callbacks run on the worker thread that ran the task.
class Request : public Task
{
public:
    using Callback = std::function<void(const RequestPtr&)>;

    Request() = default;
    ~Request() override;

protected:
    std::list<Callback> _Callbacks;
};

} // namespace Dazorez
