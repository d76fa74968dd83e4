#include "network/ServiceSettings.h"

#include "utilities/ApplicationOptions.h"

#include <sstream>

namespace Dazorez {

const char* const ServiceSettings::HostsKey = "service_hosts";
const char* const ServiceSettings::PortKey = "service_port";
const char* const ServiceSettings::CaFileKey = "service_ca_file";

namespace {

std::string optionText(const ApplicationOptions& options, const char* key)
{
    if (!options.contains(key))
        return std::string();
    try {
        return options.get<std::string>(key);
    } catch (const std::exception&) {
        return std::string(); // present but empty
    }
}

} // namespace

ServiceSettings ServiceSettings::fromOptions(const ApplicationOptions& options)
{
    ServiceSettings settings;

    std::string hosts = optionText(options, HostsKey);
    for (char& c : hosts) {
        if (c == ',' || c == ';')
            c = ' ';
    }
    std::istringstream words(hosts);
    for (std::string host; words >> host;)
        settings.hosts.push_back(host);

    const std::string port = optionText(options, PortKey);
    if (!port.empty() && port.find_first_not_of("0123456789") == std::string::npos && port.size() <= 5) {
        const int value = std::stoi(port);
        if (value > 0 && value <= 65535)
            settings.port = static_cast<std::uint16_t>(value);
    }

    settings.caFile = optionText(options, CaFileKey);
    return settings;
}

} // namespace Dazorez
