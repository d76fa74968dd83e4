#include "vuz/Receiver.h"

#include "vuz/Engine.h"

namespace Vuz {

Receiver::~Receiver()
{
    // At program exit the engine may already be gone; then there is nothing to take out of it.
    if (!m_name.empty() && Engine::isAlive())
        Engine::instance()->releaseReceiver(this);
}

} // namespace Vuz
