#pragma once

#include <QRect>

#include <array>

namespace Dazorez {

// Where a bar docked to the top edge of a screen stands and what it asks the window manager to
// keep free for itself. Pure geometry, so that it can be checked without a window system.

// The line the program logs when the desktop cannot reserve the strip (the name of the shell call
// that failed on the program's first platform is kept: support reads logs by these lines).
extern const char* const DockedBarRegistrationFailed;

// The full width of the screen at its top edge, height pixels high. The screen need not start at
// (0, 0): a primary screen right of or below another one starts elsewhere on the desktop.
QRect dockedBarGeometry(const QRect& screen, int height);

// The twelve values of _NET_WM_STRUT_PARTIAL (left, right, top, bottom, then the start and end of
// each of the four edges' ranges) for a bar at the top of the desktop, in device pixels: the
// strip from the desktop's top edge down to the bar's bottom, over the bar's own width only, so
// that a screen beside the primary one keeps its full height.
std::array<unsigned int, 12> topStrutPartial(const QRect& bar, double devicePixelRatio);

} // namespace Dazorez
