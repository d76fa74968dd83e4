#pragma once

#include "utilities/Assertion.h"
#include "vuz/Engine.h"
#include "vuz/HandlerSet.h"

#include <string>

namespace Vuz {

// A handler set with the name under which the engine knows it. The name is set once.
class ReceiverBase : public HandlerSet
{
public:
    void setName(const std::string& name)
    {
        DZ_ASSERT(!name.empty(), "Name cannot be empty string.", "vuz/ReceiverBase");
        DZ_ASSERT(m_name.empty(), "Receiver name is already set.", "vuz/ReceiverBase");
        m_name = name;
    }

    const std::string& getName() const
    {
        DZ_ASSERT(!m_name.empty(), "Name is not set.", "vuz/ReceiverBase");
        return m_name;
    }

    bool hasName() const { return !m_name.empty(); }

    // Subscribes this receiver to the events of class Event, handled by the member of its own
    // class: the handler is set under the event's type id and the engine is told to deliver such
    // events here. GUI thread, during the receiver's setup.
    template <class Event, class R, class Arg>
    void subscribe(void (R::*handler)(Arg))
    {
        const std::string typeId = messageTypeId<Event>();
        setHandler(typeId, static_cast<R*>(this), handler);
        Engine::instance()->registerEventListener(typeId, this);
    }

protected:
    ReceiverBase() = default;
    ~ReceiverBase() = default;

    std::string m_name;
};

} // namespace Vuz
