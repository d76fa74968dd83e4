#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Dazorez {

class ApplicationOptions;

// Where the Dazorez services are: options of the settings file, so that a run or a test can point
// the program at our own test service. With no host the program does not go to the network.
struct ServiceSettings
{
    static const char* const HostsKey;  // "service_hosts": host names, separated by commas or blanks
    static const char* const PortKey;   // "service_port": 443 when absent or not a port number
    static const char* const CaFileKey; // "service_ca_file": PEM certificates trusted besides the system's

    std::vector<std::string> hosts;
    std::uint16_t port = 443;
    std::string caFile;

    static ServiceSettings fromOptions(const ApplicationOptions& options);
    // The port a text names (decimal digits only, 1 to 65535); otherwise the fallback.
    static std::uint16_t portOr(const std::string& text, std::uint16_t fallback);
};

// The maker's web pages (help, manual, version changes) on the host the option "web_host" names,
// "name" or "name:port". Only https addresses are made, and only from a plain host name, so that a
// setting cannot carry a path, credentials or another scheme. Empty when no usable host is set:
// then no page is loaded.
extern const char* const WebHostKey; // "web_host"
// "https://" host followed by pathAndQuery, which starts with "/".
std::string makerPageAddress(const ApplicationOptions& options, const std::string& pathAndQuery);

// The outside web sites the program opens (the book shop, the news agency, brokers, the exchange
// and portals): one table, each address overridable by the option of its key, so that a run or a
// test can point every one of them at a page of its own.
struct OutsideSite
{
    const char* key;
    const char* address; // used while the option is absent
};
extern const OutsideSite OutsideSites[];
extern const std::size_t OutsideSiteCount;

// The address of the site of that key: the option's value when it is an http(s) address with a
// host, else the table's. Empty for a key that is not in the table.
std::string outsideSiteAddress(const ApplicationOptions& options, const std::string& key);

} // namespace Dazorez
