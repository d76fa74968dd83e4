#include "vuz/HandlerSet.h"

#include <string_view>

namespace Vuz {

HandlerEntry makeHandlerEntry(std::string messageTypeId, MessageHandler handler)
{
    return HandlerEntry(std::move(messageTypeId), std::move(handler));
}

void HandlerSet::handle(MessagePtr message)
{
    // Looked up by the raw type name, so a delivery costs no string copy.
    const auto& received = *message;
    const auto handler = m_handlers.find(std::string_view(typeid(received).name()));
    DZ_ASSERT(handler != m_handlers.end(), "Did you forget register proper message handler", "vuz/HandlerSet");
    handler->second(std::move(message));
}

} // namespace Vuz
