#pragma once

#include "vuz/Message.h"

#include <string>

namespace Vuz {

// Base of the classes that post: a thin front of the engine, so they need not know it.
class Sender
{
public:
    // Any thread. Delivered by a later processing pass on the GUI thread.
    void postMessage(MessagePtr message, std::string receiverName) const;
    // GUI thread. Delivered at once, on the calling thread.
    void sendMessage(MessagePtr message, std::string receiverName) const;
    // Any thread. Reaches every receiver subscribed to the event's type in a later pass.
    void postEvent(MessagePtr event) const;
};

} // namespace Vuz
