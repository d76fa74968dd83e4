#pragma once

#include <string>

namespace Dazorez {

// Makes sure a folder exists, creating missing parents too; a relative path is taken from the
// working directory. A folder that cannot be created is not reported: the caller's own file
// write meets the missing folder.
void ensureDirectoryExists(const std::string& path);

} // namespace Dazorez
