#include "network/ServerManager.h"
#include "network/ServiceSettings.h"
#include "support/LogFileCapture.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Dazorez;

namespace {

ServiceSettings hosts(std::vector<std::string> names)
{
    ServiceSettings settings;
    settings.hosts = std::move(names);
    return settings;
}

std::vector<std::string> visit(ServerManager& servers, int moves)
{
    std::vector<std::string> names;
    for (int i = 0; i < moves; ++i) {
        servers.nextServer(false);
        names.push_back(servers.getServerName() + "@" + servers.getHost());
    }
    return names;
}

TEST(ServerManager, StartsOnTheFirstConfiguredHostAndLogsItsName)
{
    LogFileCapture log;
    ServerManager servers(hosts({"one.test", "two.test"}));
    EXPECT_EQ("one.test", servers.getHost());
    EXPECT_EQ(2, servers.getServerCount());
    EXPECT_EQ(std::vector<std::string>{"Podłączono do: DZ Server"}, log.lines());
    EXPECT_EQ(std::vector<std::string>{"Podłączono do: DZ Server"}, log.takeGeneralEntries());
}

TEST(ServerManager, WithoutHostsKeepsOneEntryWithoutAHost)
{
    ServerManager servers(hosts({}));
    EXPECT_EQ(1, servers.getServerCount());
    EXPECT_EQ("", servers.getHost());
    servers.nextServer(false);
    EXPECT_EQ("DZ Server", servers.getServerName());
}

TEST(ServerManager, RotatesBuiltInServersThenAddedOnesByTheCounter)
{
    ServerManager servers(hosts({"one.test", "two.test"}));
    EXPECT_EQ((std::vector<std::string>{"DZ Server 2@two.test", "DZ Server@one.test", "DZ Server 2@two.test"}),
              visit(servers, 3));

    servers.addServer("A", "a.test", 1.0f);
    servers.addServer("B", "b.test", 0.5f);
    servers.addServer("C", "c.test", 0.5f);
    EXPECT_EQ((std::vector<std::string>{"A@a.test", "B@b.test", "C@c.test", "A@a.test", "B@b.test"}),
              visit(servers, 5));
    // A server added later continues the cycle from the counter (5 moves so far): 5 % 4 = 1.
    servers.addServer("D", "d.test", 0.0f);
    EXPECT_EQ((std::vector<std::string>{"B@b.test", "C@c.test", "D@d.test", "A@a.test"}), visit(servers, 4));
    EXPECT_EQ(2, servers.getServerCount());
}

TEST(ServerManager, LogsEachMoveWithTheNameOnly)
{
    LogFileCapture log;
    ServerManager servers(hosts({"secret-host.test"}));
    servers.nextServer(true);
    servers.nextServer(false);
    EXPECT_EQ(std::vector<std::string>(2, "Podłączono do: DZ Server"), log.lines());
}

TEST(ServiceSettings, ReadsHostsPortAndCaFileFromOptions)
{
    Testing::TempDir folder;
    sqlite3* db = nullptr;
    sqlite3_open(folder.file("settings.dat").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE options (name TEXT NOT NULL UNIQUE, value TEXT);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ApplicationOptions options(folder.file("settings.dat"));

    EXPECT_TRUE(ServiceSettings::fromOptions(options).hosts.empty());
    EXPECT_EQ(443, ServiceSettings::fromOptions(options).port);

    struct Case { const char* hosts; const char* port; std::vector<std::string> expectedHosts; int expectedPort; };
    const Case cases[] = {
        {"127.0.0.1", "8443", {"127.0.0.1"}, 8443},
        {"a.test, b.test;c.test", "0", {"a.test", "b.test", "c.test"}, 443},
        {" a.test ", "70000", {"a.test"}, 443},
        {"a.test", "44x", {"a.test"}, 443},
    };
    for (const Case& c : cases) {
        options.set("service_hosts", c.hosts);
        options.set("service_port", c.port);
        options.set("service_ca_file", "/tmp/ca.crt");
        const ServiceSettings settings = ServiceSettings::fromOptions(options);
        EXPECT_EQ(c.expectedHosts, settings.hosts) << c.hosts;
        EXPECT_EQ(c.expectedPort, settings.port) << c.port;
        EXPECT_EQ("/tmp/ca.crt", settings.caFile);
    }
}

} // namespace
