#pragma once

#include <string>

namespace Dazorez {

// The user's documents folder (the home folder when the desktop names none), with "/" separators
// and no trailing separator.
std::string documentsFolder();

// The shared application-data folder of the desktop (for example ~/.local/share), with "/"
// separators and no trailing separator.
std::string applicationDataFolder();

} // namespace Dazorez
