#pragma once

namespace Dazorez {
namespace Charts {

// The option "enable_antialiasing": on unless it reads 0. A missing or unreadable option keeps
// the program's default, on.
bool antialiasingEnabled();

} // namespace Charts
} // namespace Dazorez
