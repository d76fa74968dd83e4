#pragma once

#include <string>
#include <vector>

namespace Dazorez {

class ApplicationOptions;

// One installation of another edition of the program that the system knows of.
struct DetectedInstallation
{
    std::string name;   // the edition's name as the user knows it
    std::string folder; // where it is installed, with "/" separators
};

// Finds the installations of the program's other editions. On Windows the uninstall keys of the
// editions name their folders; on Linux nothing registers them, so the option
// "other_installations" stands in: one installation per line, the edition's name, a tab and the
// folder. Lines without a name or a folder name nothing; the order is kept.
class InstallationLocator
{
public:
    static const char* const OptionKey; // "other_installations"

    explicit InstallationLocator(const ApplicationOptions& options);
    std::vector<DetectedInstallation> installations() const;

private:
    const ApplicationOptions& _Options;
};

} // namespace Dazorez
