#pragma once

#include "vuz/ReceiverBase.h"

namespace Vuz {

// A receiver that lives for the whole run (the main window, the data server, the share list);
// it never unregisters.
class StaticReceiver : public ReceiverBase
{
};

} // namespace Vuz
