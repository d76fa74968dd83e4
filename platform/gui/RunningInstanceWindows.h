#pragma once

namespace Dazorez {

// Shows every visible top-level window of this program that has a title maximised: what the
// running copy does when a later copy asks for its windows. Untitled windows (the splash screen,
// tool pop-ups) and hidden ones are left alone. GUI thread only.
void maximiseRunningInstanceWindows();

} // namespace Dazorez
