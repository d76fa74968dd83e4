#pragma once

namespace Dazorez {

// The build text the program shows as its version (splash screen, about box, update checks).
inline constexpr const char programBuild[] = "0.9.4.343";

} // namespace Dazorez
