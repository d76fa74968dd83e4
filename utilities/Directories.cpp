#include "utilities/Directories.h"

#include <QDir>
#include <QStandardPaths>

namespace Dazorez {

namespace {

std::string firstWritable(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return QDir::cleanPath(QDir::homePath()).toStdString();
    // cleanPath turns native separators into "/" and drops a trailing one.
    return QDir::cleanPath(QDir::fromNativeSeparators(path)).toStdString();
}

} // namespace

void ensureDirectoryExists(const std::string& path)
{
    const QString folder = QString::fromStdString(path);
    if (QDir(folder).exists())
        return;
    QDir().mkpath(folder);
}

std::string documentsFolder()
{
    return firstWritable(QStandardPaths::DocumentsLocation);
}

std::string applicationDataFolder()
{
    return firstWritable(QStandardPaths::GenericDataLocation);
}

} // namespace Dazorez
