#pragma once

#include <QString>

namespace Dazorez {

// The forms give their sizes in pixels for Windows' dialog font (Tahoma, "MS Shell Dlg 2") at
// 11 pixels. Debian's usual fallback, DejaVu Sans, is a sixth wider, so fixed boxes cut their
// texts; Wine's Tahoma-compatible family (package fonts-wine) has the same widths and every Polish
// letter, but lives in Wine's own folder, which fontconfig does not search.
//
// Loads that family as an application font (once; needs the application object) and makes it what
// "MS Shell Dlg 2", "MS Shell Dlg" and "Tahoma" resolve to inside the program. Returns the family
// for the application font, or the empty text when the files are missing (the toolkit's default
// font then stays). The user's system settings are not touched.
QString installProgramFontFamily();

} // namespace Dazorez
