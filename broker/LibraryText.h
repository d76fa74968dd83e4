#pragma once

#include <string>

namespace Dazorez {

// The broker's library speaks Windows-1250; the program holds UTF-8. Texts made only of ASCII
// pass unchanged without a conversion.
std::string fromLibraryText(const std::string& windows1250);

} // namespace Dazorez
