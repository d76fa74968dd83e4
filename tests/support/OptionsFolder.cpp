#include "support/OptionsFolder.h"

#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"

#include <QDir>
#include <QString>

namespace Dazorez {
namespace Testing {

void openOptionsInTemporaryFolder()
{
    static TempDir folder;
    QDir(QString::fromStdString(folder.path())).mkpath("data");
    ScopedCurrentDir inFolder(folder.path());
    ApplicationOptions::instance();
}

} // namespace Testing
} // namespace Dazorez
