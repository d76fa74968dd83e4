#include "platform/InstallationLocator.h"

#include "utilities/ApplicationOptions.h"

#include <sstream>

namespace Dazorez {

const char* const InstallationLocator::OptionKey = "other_installations";

InstallationLocator::InstallationLocator(const ApplicationOptions& options) : _Options(options)
{
}

std::vector<DetectedInstallation> InstallationLocator::installations() const
{
    std::vector<DetectedInstallation> found;
    std::istringstream lines(_Options.textOrEmpty(OptionKey));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size())
            continue;
        found.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return found;
}

} // namespace Dazorez
