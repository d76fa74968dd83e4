#pragma once

#include <string>

namespace Dazorez {

// Makes sure a folder exists, creating missing parents too; a relative path is taken from the
// working directory. A folder that cannot be created is not reported: the caller's own file
// write meets the missing folder.
void ensureDirectoryExists(const std::string& path);

// The user's documents folder (the home folder when the desktop names none), with "/" separators
// and no trailing separator.
std::string documentsFolder();

// The shared application-data folder of the desktop (for example ~/.local/share), with "/"
// separators and no trailing separator.
std::string applicationDataFolder();

} // namespace Dazorez
