#pragma once

#include "platform/gui/ProgramFont.h"
#include "Screenshot.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

namespace Dazorez::Testing {

// The picture of a dialog as the program shows it: in the program's own font (the forms' sizes
// are made for it), put back afterwards.
inline void saveScreenshotInProgramFont(QWidget& widget, const QString& name)
{
    const QFont previous = QApplication::font();
    const QString family = installProgramFontFamily();
    if (!family.isEmpty()) {
        QFont font(family);
        font.setPixelSize(11);
        QApplication::setFont(font);
        QApplication::processEvents();
    }
    saveScreenshot(widget, name);
    QApplication::setFont(previous);
    QApplication::processEvents();
}

} // namespace Dazorez::Testing
