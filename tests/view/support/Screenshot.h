#pragma once

#include <QString>

class QWidget;

namespace Dazorez::Testing {

// Saves a picture of the widget into the build folder's screenshots/ for a person to look at.
void saveScreenshot(QWidget& widget, const QString& name);

} // namespace Dazorez::Testing

namespace Dazorez::Testing {

// With DZ_SCREENSHOT_DIR set (a run on a real display, for a person to look at), saves the whole
// screen there, boxes and all; nothing otherwise.
void saveScreenIfAsked(const QString& name);

} // namespace Dazorez::Testing
