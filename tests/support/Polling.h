#pragma once

#include <functional>

namespace Dazorez::Testing {

// Polls the condition every 20 ms, without running an event loop, until it holds or the time is
// up; true when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

} // namespace Dazorez::Testing
