#include "Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace Dazorez::Testing {

void saveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(folder);
    widget.grab().save(folder + "/" + name + ".png");
}

} // namespace Dazorez::Testing

namespace Dazorez::Testing {

void saveScreenIfAsked(const QString& name)
{
    if (!qEnvironmentVariableIsSet("DZ_SCREENSHOT_DIR"))
        return;
    QCoreApplication::processEvents();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(qEnvironmentVariable("DZ_SCREENSHOT_DIR") + "/" + name + ".png");
}

} // namespace Dazorez::Testing
