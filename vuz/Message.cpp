#include "vuz/Message.h"

namespace Vuz {

Message::~Message() = default;

std::string getMessageTypeId(const Message& message)
{
    return typeid(message).name();
}

} // namespace Vuz
