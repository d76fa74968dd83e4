#pragma once

#include <QString>

class QWidget;

namespace Dazorez::Testing {

// Saves a picture of the widget into the build folder's screenshots/ for a person to look at.
void saveScreenshot(QWidget& widget, const QString& name);

} // namespace Dazorez::Testing
