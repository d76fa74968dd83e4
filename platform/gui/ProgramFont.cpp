#include "platform/gui/ProgramFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace Dazorez {

namespace {

const char* const FontFolder = "/usr/share/wine/fonts/";
const char* const FontFiles[] = {"tahoma.ttf", "tahomabd.ttf"};
const char* const WindowsDialogFamilies[] = {"MS Shell Dlg 2", "MS Shell Dlg", "Tahoma"};

QString loadFamily()
{
    QString family;
    for (const char* file : FontFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(FontFolder) + QLatin1String(file));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (family.isEmpty() && !families.isEmpty())
            family = families.first();
    }
    if (family.isEmpty())
        return family;
    for (const char* windowsFamily : WindowsDialogFamilies) {
        if (family != QLatin1String(windowsFamily))
            QFont::insertSubstitution(QString::fromLatin1(windowsFamily), family);
    }
    return family;
}

} // namespace

QString installProgramFontFamily()
{
    static const QString family = loadFamily();
    return family;
}

} // namespace Dazorez
