#pragma once

#include "vuz/ReceiverBase.h"

namespace Vuz {

// A receiver that may go away during the run (dialogs, tabs, views): its destructor takes its
// name and its event subscriptions out of the engine, so nothing is delivered to it afterwards.
class Receiver : public ReceiverBase
{
public:
    Receiver() = default;
    virtual ~Receiver();
};

} // namespace Vuz
