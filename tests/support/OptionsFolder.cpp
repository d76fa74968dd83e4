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
    // A settings file with its table, so that options saved by the code under test are kept.
    createSettingsFile(folder.path());
    ScopedCurrentDir inFolder(folder.path());
    ApplicationOptions::instance();
}

} // namespace Testing
} // namespace Dazorez
