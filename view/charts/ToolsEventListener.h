#pragma once

namespace Dazorez {

// Hears that the price chart left its drawing tool, so that the tool buttons can follow.
// Called on the GUI thread.
class ToolsEventListener
{
public:
    virtual ~ToolsEventListener() = default;
    // tool: the number of the tool that was active (1 ... 13; 0 none).
    virtual void toolReset(int tool) = 0;
};

} // namespace Dazorez
