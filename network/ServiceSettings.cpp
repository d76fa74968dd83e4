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

const OutsideSite OutsideSites[] = {
    {"site_book_shop", "https://www.empik.com/ksiazki/biznes-ekonomia"},
    {"site_news_agency", "https://biznes.pap.pl/"},
    {"site_broker_alior", "https://www.aliorbank.pl/"},
    {"site_broker_amer", "https://www.amerbrokers.pl/"},
    {"site_broker_bph", "https://www.bph.pl/"},
    {"site_broker_idm", "https://www.idmsa.pl/"},
    {"site_broker_kbc", "https://www.kbcsecurities.pl/"},
    {"site_broker_pekao", "https://www.pekao.com.pl/"},
    {"site_broker_bossa", "https://bossa.pl/"},
    {"site_broker_bzwbk", "https://www.santander.pl/"},
    {"site_broker_emakler", "https://www.mbank.pl/"},
    {"site_broker_ing", "https://www.ing.pl/"},
    {"site_broker_millennium", "https://www.bankmillennium.pl/"},
    {"site_broker_pko", "https://www.pkobp.pl/"},
    {"site_gpw", "https://www.gpw.pl/"},
    {"site_newconnect", "https://newconnect.pl/"},
    {"site_debiutync", "https://www.debiutync.pl/"},
    {"site_finweb", "https://www.finweb.com.pl/"},
    {"site_gpwinfostrefa", "https://www.gpwinfostrefa.pl/"},
    {"site_parkiet", "https://www.parkiet.com/"},
    {"site_stooq", "https://stooq.pl/"},
    {"site_bankier", "https://www.bankier.pl/"},
    {"site_biznespap", "https://biznes.pap.pl/"},
    {"site_money", "https://www.money.pl/"},
    {"site_pb", "https://www.pb.pl/"},
};
const std::size_t OutsideSiteCount = sizeof(OutsideSites) / sizeof(OutsideSites[0]);

namespace {

bool isWebAddress(const std::string& address)
{
    for (const char* scheme : {"https://", "http://"}) {
        const std::string prefix(scheme);
        if (address.compare(0, prefix.size(), prefix) == 0) {
            const std::string rest = address.substr(prefix.size());
            const std::string host = rest.substr(0, rest.find('/'));
            return isPlainHost(host) && address.find_first_of(" \t\r\n") == std::string::npos;
        }
    }
    return false;
}

} // namespace

std::string outsideSiteAddress(const ApplicationOptions& options, const std::string& key)
{
    for (const OutsideSite& site : OutsideSites) {
        if (key != site.key)
            continue;
        const std::string configured = options.textOrEmpty(key);
        return isWebAddress(configured) ? configured : std::string(site.address);
    }
    return std::string();
}

} // namespace Dazorez
