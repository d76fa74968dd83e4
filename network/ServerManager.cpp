#include "network/ServerManager.h"

#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "utilities/Singleton.h"

namespace Dazorez {

std::shared_ptr<ServerManager> ServerManager::instance()
{
    return serviceInstance<ServerManager>();
}

ServerManager::ServerManager()
    : ServerManager(ServiceSettings::fromOptions(*ApplicationOptions::instance()))
{
}

ServerManager::ServerManager(const ServiceSettings& settings)
    : _Port(settings.port)
    , _CaFile(settings.caFile)
{
    // With no host configured the list still holds its one built-in entry, with an empty host,
    // so that the current server is never missing; the transfers refuse an empty host.
    const std::vector<std::string> hosts = settings.hosts.empty() ? std::vector<std::string>{std::string()}
                                                                  : settings.hosts;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        std::string name = "DZ Server";
        if (i > 0)
            name += " " + std::to_string(i + 1);
        _BuiltInServers.push_back(ServerEntry{name, hosts[i], 0.0f});
        _RotationQueue.push_back(i);
    }
    // The first entry is current already, so the first move goes to the second one (with a single
    // host it stays where it is).
    _RotationQueue.push_back(_RotationQueue.front());
    _RotationQueue.pop_front();
    makeCurrent(_BuiltInServers.front(), true);
}

int ServerManager::getServerCount() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return static_cast<int>(_BuiltInServers.size());
}

std::string ServerManager::getHost() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Current.host;
}

std::string ServerManager::getServerName() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Current.name;
}

ServerEntry ServerManager::getCurrentServer() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Current;
}

std::uint16_t ServerManager::getPort() const
{
    return _Port;
}

std::string ServerManager::getCaFile() const
{
    return _CaFile;
}

std::string ServerManager::getApiPath()
{
    return "/dazorez/service/api.php";
}

void ServerManager::nextServer(bool log)
{
    ServerEntry next;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        if (!_AddedServers.empty()) {
            next = _AddedServers[_RotationCounter % _AddedServers.size()];
            ++_RotationCounter;
        } else {
            const std::size_t index = _RotationQueue.front();
            _RotationQueue.pop_front();
            _RotationQueue.push_back(index);
            next = _BuiltInServers[index];
        }
    }
    makeCurrent(next, log);
}

void ServerManager::addServer(const std::string& name, const std::string& host, float weight)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _AddedServers.push_back(ServerEntry{name, host, weight});
}

void ServerManager::makeCurrent(const ServerEntry& entry, bool log)
{
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _Current = entry;
    }
    if (log) {
        const std::string line = "Podłączono do: " + entry.name;
        LogManager::instance()->addEntry(line, LogManager::GeneralEntry);
        LogManager::instance()->log(line);
    }
}

} // namespace Dazorez
