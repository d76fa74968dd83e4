#include "network/ServiceSettings.h"

#include "utilities/ApplicationOptions.h"

#include <sstream>

namespace Dazorez {

const char* const ServiceSettings::HostsKey = "service_hosts";
const char* const ServiceSettings::PortKey = "service_port";
const char* const ServiceSettings::CaFileKey = "service_ca_file";
const char* const WebHostKey = "web_host";

ServiceSettings ServiceSettings::fromOptions(const ApplicationOptions& options)
{
    ServiceSettings settings;

    std::string hosts = options.textOrEmpty(HostsKey);
    for (char& c : hosts) {
        if (c == ',' || c == ';')
            c = ' ';
    }
    std::istringstream words(hosts);
    for (std::string host; words >> host;)
        settings.hosts.push_back(host);

    settings.port = portOr(options.textOrEmpty(PortKey), settings.port);

    settings.caFile = options.textOrEmpty(CaFileKey);
    return settings;
}

std::uint16_t ServiceSettings::portOr(const std::string& text, std::uint16_t fallback)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return fallback;
    const int value = std::stoi(text);
    return value > 0 && value <= 65535 ? static_cast<std::uint16_t>(value) : fallback;
}

namespace {

bool isPlainHost(const std::string& host)
{
    const std::string::size_type colon = host.find(':');
    const std::string name = host.substr(0, colon);
    if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-")
                            != std::string::npos)
        return false;
    if (name.front() == '.' || name.front() == '-')
        return false;
    return colon == std::string::npos || ServiceSettings::portOr(host.substr(colon + 1), 0) != 0;
}

} // namespace

std::string makerPageAddress(const ApplicationOptions& options, const std::string& pathAndQuery)
{
    const std::string host = options.textOrEmpty(WebHostKey);
    if (!isPlainHost(host))
        return std::string();
    return "https://" + host + pathAndQuery;
}

} // namespace Dazorez
