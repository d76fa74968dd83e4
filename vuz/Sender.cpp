#include "vuz/Sender.h"

#include "vuz/Engine.h"

namespace Vuz {

void Sender::postMessage(MessagePtr message, std::string receiverName) const
{
    Engine::instance()->postMessage(std::move(message), std::move(receiverName));
}

void Sender::sendMessage(MessagePtr message, std::string receiverName) const
{
    Engine::instance()->sendMessage(std::move(message), std::move(receiverName));
}

void Sender::postEvent(MessagePtr event) const
{
    Engine::instance()->postEvent(std::move(event));
}

} // namespace Vuz
