#pragma once

#include "controller/dataserver/QuotationDataServer.h"
#include "network/DataDownloader.h"
#include "network/ServerManager.h"
#include "support/LogFileCapture.h"
#include "support/TestService.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Dazorez::Testing {

// The program's settings for the whole test process: a settings file in a folder of its own,
// made the working folder before anything opens ./data/settings.dat.
ApplicationOptions& processOptions();

// Row count of a table, read through the data server under test.
int rowCount(QuotationDataServer& database, const std::string& table);

// A downloader on a fresh, empty database, talking to our test service (one per test process,
// kept for every test of it), with short retry pauses and a logged-in test account.
class DownloaderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The service of the suite: small data, so that every test stays quick.
    static TestService::Options serviceOptions();

    // Makes a new downloader over the given servers (default: the test service once).
    void makeDownloader(const std::vector<std::string>& hosts = {});
    std::string apiPath(const std::string& file) const;
    int count(const std::string& table) { return rowCount(*_Database, table); }
    std::vector<RecordedRequest> serviceRequests() const;
    // How many requests of the service's file (for example "get_shares_list.php") it received.
    int requestsTo(const std::string& file) const;
    // Polls until the condition holds or the time is up.
    static bool eventually(const std::function<bool()>& condition, int timeoutMs = 30000);
    static TestService& service() { return *_Service; }

    static std::unique_ptr<TestService> _Service;
    QTemporaryDir _Dir;
    std::shared_ptr<QuotationDataServer> _Database;
    std::shared_ptr<ServerManager> _Servers;
    std::unique_ptr<DataDownloader> _Downloader;
    std::unique_ptr<LogFileCapture> _Log;
    std::vector<std::string> _Posted; // change events, as the data server posts them
    ServiceIdentity _Identity{"test@dazorez.test", "S3CR3TSID"};
};

} // namespace Dazorez::Testing
