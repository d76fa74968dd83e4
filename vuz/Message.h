#pragma once

#include <memory>
#include <string>
#include <typeinfo>

namespace Vuz {

// Base of everything that travels through the engine: events (to every subscribed receiver)
// and messages (to one named receiver). Objects are owned by shared pointers from birth.
class Message
{
public:
    virtual ~Message();
    // The bare class name ("EvtShareQuotationsChanged"), for the engine's error lines.
    virtual std::string getTypeName() const = 0;
};

using MessagePtr = std::shared_ptr<Message>;

// The key under which handlers and event listeners are filed: the run-time type name of the
// object's dynamic class. Every object of one class has the same id, and classes differ.
std::string getMessageTypeId(const Message& message);

// The same id taken from the class itself, for receivers that register handlers.
template <class T>
std::string messageTypeId()
{
    return typeid(T).name();
}

// Convenience for senders: builds a message owned by a shared pointer from the start.
template <class T, class... Args>
MessagePtr makeMessage(Args&&... args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

} // namespace Vuz
