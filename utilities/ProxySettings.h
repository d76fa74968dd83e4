#pragma once

namespace Dazorez {

class ApplicationOptions;

// Installs the user's proxy options as Qt's application-wide proxy, which every connection
// opened afterwards follows. Throws what the settings store throws for a present but empty or
// unconvertible option; the proxy in force then stays as it was. GUI thread only.
void applyProxySettings();
void applyProxySettings(const ApplicationOptions& options);

} // namespace Dazorez
