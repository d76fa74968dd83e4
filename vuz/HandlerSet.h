#pragma once

#include "utilities/Assertion.h"
#include "vuz/Message.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace Vuz {

using MessageHandler = std::function<void(MessagePtr)>;
using HandlerEntry = std::pair<std::string, MessageHandler>;

HandlerEntry makeHandlerEntry(std::string messageTypeId, MessageHandler handler);

// A receiver's table of handlers, one per message type id.
class HandlerSet
{
public:
    HandlerSet() = default;
    HandlerSet(const HandlerSet&) = delete;
    HandlerSet& operator=(const HandlerSet&) = delete;

    // Binds receiver->handler to the type id. The handler gets the base pointer and converts it
    // to the class it registered for; the id-based lookup guarantees the conversion holds.
    template <class R, class Arg>
    void setHandler(const std::string& messageTypeId, R* receiver, void (R::*handler)(Arg))
    {
        DZ_ASSERT(!m_handlers.count(messageTypeId), "Handler is already set for specified messageTypeId", "vuz/HandlerSet");
        m_handlers.insert(makeHandlerEntry(messageTypeId, [receiver, handler](MessagePtr message) {
            (receiver->*handler)(std::move(message));
        }));
    }

    // Runs the handler of the message's type. The handler's exceptions go to the caller.
    void handle(MessagePtr message);

protected:
    ~HandlerSet() = default;

    std::map<std::string, MessageHandler, std::less<>> m_handlers;
};

} // namespace Vuz
