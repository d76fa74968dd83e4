#include "support/OptionsFolder.h"

#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"

#include <QDir>
#include <QString>

namespace Dazorez {
namespace Testing {

std::string openOptionsInTemporaryFolder()
{
    static TempDir folder;
    // A settings file with its table, so that options saved by the code under test are kept.
    createSettingsFile(folder.path());
    ScopedCurrentDir inFolder(folder.path());
    ApplicationOptions::instance();
    return folder.path();
}

ScopedOptionsAbsent::ScopedOptionsAbsent(std::initializer_list<const char*> keys)
{
    const auto options = ApplicationOptions::instance();
    for (const char* key : keys) {
        const bool present = options->contains(key);
        _Previous.emplace_back(key, std::make_pair(present, present ? options->textOrEmpty(key) : std::string()));
        options->remove(key);
    }
}

ScopedOptionsAbsent::~ScopedOptionsAbsent()
{
    const auto options = ApplicationOptions::instance();
    for (const auto& previous : _Previous) {
        if (previous.second.first) {
            options->set(previous.first, previous.second.second);
            options->save(previous.first);
        } else {
            options->remove(previous.first);
        }
    }
}

} // namespace Testing
} // namespace Dazorez
