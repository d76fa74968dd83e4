#include "DownloaderFixture.h"

#include "model/UserAccount.h"
#include "model/UserAccountsManager.h"
#include "utilities/ApplicationOptions.h"
#include "vuz/events/ServiceEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const SharesListPath = "/dazorez/service/api/get_shares_list.php";

bool contains(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

int requestsOf(const std::vector<RecordedRequest>& requests, const char* path)
{
    return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                          [&](const RecordedRequest& r) { return r.path == path; }));
}

TEST_F(DownloaderTest, CompletedListIsStoredAnnouncedAndFetchedOncePerRun)
{
    std::vector<std::string> progress;
    _Downloader->setProgressObserver([&](const EvtProgressChanged& event) { progress.push_back(event.getStepName()); });

    _Downloader->downloadSharesList();
    EXPECT_EQ(12, count("shares"));
    EXPECT_EQ("LISTA AKCJI", _Downloader->lastCaption());
    EXPECT_EQ(std::vector<std::string>{"EvtShareListChanged"}, _Posted);
    EXPECT_EQ("ParseXmlData", progress.front());
    EXPECT_GT(_Downloader->downloadedKiB(), 0.0f);

    _Downloader->downloadSharesList(); // done once: no second request, nothing logged
    EXPECT_EQ(1, requestsOf(serviceRequests(), SharesListPath));
    EXPECT_FALSE(contains(_Log->takeGeneralEntries(), "ERROR"));

    EXPECT_EQ("LISTA AKCJI", _Downloader->takeLastCaption());
    EXPECT_EQ("", _Downloader->lastCaption());
}

TEST_F(DownloaderTest, ErrorPageEndsAfterOneAttemptAndIsAFailure)
{
    ASSERT_TRUE(service().setFailure(SharesListPath, TestService::ErrorPage));
    _Downloader->downloadSharesList();

    EXPECT_EQ(1, requestsOf(serviceRequests(), SharesListPath));
    EXPECT_EQ(0, count("shares"));
    EXPECT_EQ("", _Downloader->lastCaption());
    EXPECT_TRUE(_Posted.empty());
    const std::vector<std::string> lines = _Log->lines();
    EXPECT_TRUE(contains(lines, "Nie można przetworzyć pliku notowań (get_shares_list)"));
    EXPECT_TRUE(contains(lines, "!!!ERROR (download share list): Nie można przetworzyć pliku notowań (get_shares_list)"));

    // The flag stayed clear: once the service is well again the list is fetched and kept.
    service().clearFailures();
    _Downloader->downloadSharesList();
    _Downloader->downloadSharesList();
    EXPECT_EQ(2, requestsOf(serviceRequests(), SharesListPath));
    EXPECT_EQ(12, count("shares"));
    EXPECT_EQ("LISTA AKCJI", _Downloader->lastCaption());
}

// Each broken reply is retried on the next server and the second attempt stores the list.
TEST_F(DownloaderTest, BadXmlAndDroppedConnectionsAreRetriedOnTheNextServer)
{
    const char* const modes[] = {TestService::BadXml, TestService::Drop, TestService::Truncated};
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        makeDownloader({"127.0.0.1", "127.0.0.1"});
        _Database->query(__LINE__, "DELETE FROM shares;");
        service().clearRequests();
        ASSERT_TRUE(service().setFailure(SharesListPath, mode, 1));
        _Downloader->downloadSharesList();

        EXPECT_EQ(2, requestsOf(serviceRequests(), SharesListPath));
        EXPECT_EQ(12, count("shares"));
        EXPECT_EQ("LISTA AKCJI", _Downloader->lastCaption());
        EXPECT_FALSE(_Database->isTransactionOpen());
    }
    const std::vector<std::string> lines = _Log->lines();
    EXPECT_TRUE(contains(lines, "Nie można przetworzyć pliku notowań (get_shares_list): "));
    EXPECT_TRUE(contains(lines, "Podłączono do: DZ Server 2"));
}

TEST_F(DownloaderTest, ListThatFailsEveryAttemptRecordsNothing)
{
    ASSERT_TRUE(service().setFailure(SharesListPath, TestService::Truncated));
    _Downloader->downloadSharesList();

    EXPECT_EQ(3, requestsOf(serviceRequests(), SharesListPath)); // at least three attempts
    EXPECT_EQ("", _Downloader->lastCaption());
    EXPECT_TRUE(_Posted.empty());
    EXPECT_FALSE(_Database->isTransactionOpen());
    EXPECT_TRUE(contains(_Log->lines(), "!!!ERROR (download share list): Nie można przetworzyć pliku notowań"));
}

TEST_F(DownloaderTest, ConnectionFailuresAreRetriedThenRaised)
{
    // Nothing listens on this port: three attempts, two "ERROR: " lines, then the failure.
    ServiceSettings settings;
    settings.hosts = {"127.0.0.1"};
    settings.port = 1;
    _Servers = std::make_shared<ServerManager>(settings);
    _Downloader.reset(); // one receiver "DataDownloader" at a time
    _Downloader = std::make_unique<DataDownloader>(DataDownloader::Services{_Database, nullptr, _Servers});
    DataDownloader::Timing timing;
    timing.retryPauseMs = 50;
    _Downloader->setTiming(timing);

    EXPECT_THROW(_Downloader->httpsGet(SharesListPath, ""), std::runtime_error);
    const std::vector<std::string> lines = _Log->lines();
    EXPECT_EQ(2, std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("ERROR: ", 0) == 0; }));
}

TEST_F(DownloaderTest, WithoutAConfiguredHostNothingGoesToTheNetwork)
{
    _Servers = std::make_shared<ServerManager>(ServiceSettings());
    _Downloader.reset();
    _Downloader = std::make_unique<DataDownloader>(DataDownloader::Services{_Database, nullptr, _Servers});
    _Downloader->downloadSharesList();

    EXPECT_TRUE(serviceRequests().empty());
    EXPECT_EQ("", _Downloader->lastCaption());
    EXPECT_TRUE(contains(_Log->lines(), "!!!ERROR (download share list): Nie skonfigurowano serwera"));
}

TEST_F(DownloaderTest, PostAndUserIdExchangeTextsWithTheService)
{
    // The upload takes a document only on a session the service issued.
    const QByteArray sid = service().addAccount("post@dazorez.test", "haslo", "Poczta");
    ASSERT_FALSE(sid.isEmpty());
    _Identity = ServiceIdentity{"post@dazorez.test", sid.trimmed().toStdString()};
    const std::string reply = _Downloader->httpsPost("/dazorez/service/api/export_user_data.php", "<data/>",
                                                     "text/xml", false);
    EXPECT_EQ("OK", QByteArray::fromStdString(reply).trimmed().toStdString());
    const std::vector<RecordedRequest> requests = serviceRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("POST", requests[0].method.toStdString());
    EXPECT_EQ("<data/>", requests[0].body.toStdString());
    EXPECT_NE(std::string::npos, requests[0].raw.toStdString().find("Content-Length: 7\r\n"));

    EXPECT_TRUE(_Downloader->getUserId("test@dazorez.test"));
    EXPECT_FALSE(processOptions().get<std::string>("user_id").empty());
    EXPECT_EQ("/dazorez/service/get_uid/?user_login=test%40dazorez.test", serviceRequests().back().target.toStdString());
}

} // namespace

namespace Dazorez::Testing {

TEST_F(DownloaderTest, WithoutAProviderRequestsNameTheLoggedInAccountAndItsSession)
{
    _Downloader->setIdentityProvider(nullptr);
    EXPECT_EQ("user_login=&sid=", _Downloader->identificationQuery());

    auto account = std::make_shared<UserAccount>("jan kowalski@x.pl", "digest", false, "jan");
    account->setSid("S1D+2");
    UserAccountsManager::instance()->setCurrentAccount(account);
    EXPECT_EQ("user_login=jan%20kowalski%40x.pl&sid=S1D%2B2", _Downloader->identificationQuery());

    // A new login's session reaches the next request.
    account->setSid("NEW");
    EXPECT_EQ("user_login=jan%20kowalski%40x.pl&sid=NEW", _Downloader->identificationQuery());
    UserAccountsManager::instance()->setCurrentAccount(nullptr);
}

} // namespace Dazorez::Testing
