#include "DownloaderFixture.h"

#include "network/ServiceSettings.h"
#include "support/Polling.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"
#include "vuz/Engine.h"
#include "vuz/Message.h"

#include <QDir>


namespace Dazorez::Testing {

std::unique_ptr<TestService> DownloaderTest::_Service;

ApplicationOptions& processOptions()
{
    static std::shared_ptr<ApplicationOptions> options = [] {
        static TempDir folder;
        createSettingsFile(folder.path());
        QDir::setCurrent(QString::fromStdString(folder.path()));
        std::shared_ptr<ApplicationOptions> created = ApplicationOptions::instance();
        created->load();
        return created;
    }();
    return *options;
}

int rowCount(QuotationDataServer& database, const std::string& table)
{
    // Table names here are the test's own constants.
    const DataTablePtr result = database.query(__LINE__, "SELECT COUNT(*) AS n FROM " + table + ";");
    return std::stoi((*result->row(0))["n"]);
}

TestService::Options DownloaderTest::serviceOptions()
{
    TestService::Options options;
    options.eodDays = 60;
    options.shares = 12;
    return options;
}

void DownloaderTest::SetUpTestSuite()
{
    processOptions();
    _Service = std::make_unique<TestService>(serviceOptions());
    ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
}

void DownloaderTest::TearDownTestSuite()
{
    _Service.reset();
}

void DownloaderTest::SetUp()
{
    ASSERT_TRUE(_Service && _Service->isRunning());
    ASSERT_TRUE(_Dir.isValid());
    Vuz::Engine::instance()->processMessages();
    _Log = std::make_unique<LogFileCapture>();
    _Database = std::make_shared<QuotationDataServer>(_Dir.filePath("database.dat").toStdString(),
                                                      QuotationDataServer::Lifetime::Scoped);
    _Database->setPragmas();
    _Database->createSchema();
    _Database->setPostedEventObserver(
        [this](const Vuz::Message& event) { _Posted.push_back(event.getTypeName()); });
    _Service->clearFailures();
    _Service->clearRequests();
    makeDownloader();
}

void DownloaderTest::TearDown()
{
    _Downloader.reset();
    _Database.reset();
    if (_Service)
        _Service->clearFailures();
    Vuz::Engine::instance()->processMessages();
    _Log.reset();
}

void DownloaderTest::makeDownloader(const std::vector<std::string>& hosts)
{
    _Downloader.reset();
    ServiceSettings settings;
    settings.hosts = hosts.empty() ? std::vector<std::string>{_Service->host().toStdString()} : hosts;
    settings.port = _Service->port();
    settings.caFile = _Service->caCertificatePath().toStdString();
    _Servers = std::make_shared<ServerManager>(settings);
    ApplicationOptions& options = processOptions();
    _Downloader = std::make_unique<DataDownloader>(DataDownloader::Services{
        _Database, std::shared_ptr<ApplicationOptions>(std::shared_ptr<ApplicationOptions>(), &options), _Servers});
    DataDownloader::Timing timing;
    timing.getWaitMs = 10000;
    timing.postWaitMs = 10000;
    timing.retryPauseMs = 100;
    _Downloader->setTiming(timing);
    _Downloader->setIdentityProvider([this] { return _Identity; });
}

std::string DownloaderTest::apiPath(const std::string& file) const
{
    return "/dazorez/service/api/" + file;
}

std::vector<RecordedRequest> DownloaderTest::serviceRequests() const
{
    const QList<RecordedRequest> recorded = _Service->requests();
    return std::vector<RecordedRequest>(recorded.begin(), recorded.end());
}

int DownloaderTest::requestsTo(const std::string& file) const
{
    const QByteArray path = QByteArray::fromStdString(apiPath(file));
    int n = 0;
    for (const RecordedRequest& r : serviceRequests())
        n += r.path == path ? 1 : 0;
    return n;
}

bool DownloaderTest::eventually(const std::function<bool()>& condition, int timeoutMs)
{
    return waitUntil(condition, timeoutMs);
}

} // namespace Dazorez::Testing
