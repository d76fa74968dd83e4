#include "utilities/Directories.h"

#include <QDir>

namespace Dazorez {

void ensureDirectoryExists(const std::string& path)
{
    const QString folder = QString::fromStdString(path);
    if (QDir(folder).exists())
        return;
    QDir().mkpath(folder);
}

} // namespace Dazorez
