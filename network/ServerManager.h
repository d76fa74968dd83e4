#pragma once

#include "network/ServiceSettings.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Dazorez {

struct ServerEntry
{
    std::string name; // shown in the log
    std::string host; // given to the TLS connection; never logged
    float weight = 0.0f;
};

// The servers of the Dazorez services and the current one. The built-in servers are the hosts of
// the service settings (the first named "DZ Server"); the account login adds the servers its reply
// lists, and from the first move on the client cycles through those instead.
// The current server is read by every download thread and moved by the GET's retries and the
// login, so it is kept under a lock and handed out as copies.
class ServerManager
{
public:
    static std::shared_ptr<ServerManager> instance();

    // The program's list, from the settings in ApplicationOptions.
    ServerManager();
    explicit ServerManager(const ServiceSettings& settings);
    ServerManager(const ServerManager&) = delete;
    ServerManager& operator=(const ServerManager&) = delete;

    // The number of built-in servers; callers use it as a number of attempts.
    int getServerCount() const;
    // Empty when no service host is configured: the caller then does not go to the network.
    std::string getHost() const;
    std::string getServerName() const;
    ServerEntry getCurrentServer() const;
    std::uint16_t getPort() const;
    std::string getCaFile() const;
    static std::string getApiPath();

    void nextServer(bool log);
    void addServer(const std::string& name, const std::string& host, float weight);

private:
    void makeCurrent(const ServerEntry& entry, bool log);

    mutable std::mutex _Mutex;
    ServerEntry _Current;
    std::vector<ServerEntry> _AddedServers;
    unsigned _RotationCounter = 0;
    std::vector<ServerEntry> _BuiltInServers;
    std::deque<std::size_t> _RotationQueue;
    std::uint16_t _Port = 443;
    std::string _CaFile;
};

} // namespace Dazorez
