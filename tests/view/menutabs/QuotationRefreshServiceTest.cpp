#include "../MainWindowTestSupport.h"

#include "network/DataDownloader.h"
#include "network/DownloadThreads.h"
#include "network/ServiceSettings.h"
#include "view/menutabs/QuotationTab.h"
#include "view/menutabs/QuotationTableView.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"

#include "../charts/ChartDatabase.h"
#include "support/AccountService.h"
#include "support/OptionsFolder.h"
#include "support/ProgramDatabase.h"
#include "support/TestService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <functional>
#include <optional>

namespace Dazorez::Testing {

namespace {

// Runs the GUI thread's events and the engine's passes until the condition holds or time is up.
bool processUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        Vuz::Engine::instance()->processMessages();
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
    Vuz::Engine::instance()->processMessages();
    return true;
}

} // namespace

// The quotations page refreshing by hand from our test service into the program's database.
class QuotationRefreshServiceTest : public MainWindowFixture
{
protected:
    static void SetUpTestSuite()
    {
        TestService::Options options;
        options.eodDays = 5;
        options.shares = 12;
        _Service = std::make_unique<TestService>(options);
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
    }

    static void TearDownTestSuite() { _Service.reset(); }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(_Service && _Service->isRunning());
        _Service->clearFailures();
        _Service->clearRequests();
        // The program's downloader, as the page's refresh uses it, lent to the service for this
        // test; the options name the service too and go back to what they were when the test ends.
        _Downloader = programDownloaderOn(accountServiceSettings(*_Service));
        _OwnOptions.emplace(std::initializer_list<const char*>{"user_id", ServiceSettings::HostsKey,
                                                               ServiceSettings::PortKey, ServiceSettings::CaFileKey});
        std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
        options->set("user_id", "7");
        options->set(ServiceSettings::HostsKey, _Service->host().toStdString());
        options->set(ServiceSettings::PortKey, std::to_string(_Service->port()));
        options->set(ServiceSettings::CaFileKey, _Service->caCertificatePath().toStdString());
        DataDownloader::Timing timing;
        timing.getWaitMs = 10000;
        timing.postWaitMs = 10000;
        timing.retryPauseMs = 100;
        _Downloader->setTiming(timing);
        _Downloader->setIdentityProvider([] { return ServiceIdentity{"test@dazorez.test", "S3CR3TSID"}; });

        _Window = initializedWindow();
        _Tab = _Window->optionsQuotationsTab;
        // The refresh is asked for on the page, which is shown: a page not yet shown puts its
        // refills off.
        _Window->optionsTabWidget->setCurrentWidget(_Tab);
        _Window->show();
        Vuz::Engine::instance()->postEvent(std::make_shared<EvtPortfoliosListChanged>());
        Vuz::Engine::instance()->postEvent(std::make_shared<EvtSetsListChanged>());
        Vuz::Engine::instance()->processMessages();
    }

    void TearDown() override
    {
        _Window.reset();
        _Downloader.reset();
        _Service->clearFailures();
        _OwnOptions.reset();
        MainWindowFixture::TearDown();
    }

    bool refreshEnded(int timeoutMs = 60000)
    {
        if (!processUntil([this] { return _Tab->refreshThread() && _Tab->refreshThread()->isFinished(); },
                          timeoutMs))
            return false;
        // All the thread told the pages is queued by now.
        deliverQueuedInWhole();
        return true;
    }

    int requestsTo(const char* file) const
    {
        int n = 0;
        for (const RecordedRequest& r : _Service->requests())
            n += r.path == QByteArray("/dazorez/service/api/") + file ? 1 : 0;
        return n;
    }

    int stored(const char* table) const
    {
        return std::stoi((*_Database->query(__LINE__, std::string("SELECT COUNT(*) AS n FROM ") + table + ";")->row(0))["n"]);
    }

    static std::unique_ptr<TestService> _Service;
    std::shared_ptr<DataDownloader> _Downloader;
    std::optional<ScopedOptionsAbsent> _OwnOptions;
    std::unique_ptr<RecordingWindow> _Window;
    QuotationTab* _Tab = nullptr;
};

std::unique_ptr<TestService> QuotationRefreshServiceTest::_Service;

TEST_F(QuotationRefreshServiceTest, RefreshOfAllTabsFillsEveryMarketTableAndThePortfolioAndSetSubTabs)
{
    // Only what this refresh brings: rows other tests stored in the shared database are gone. A
    // market's refresh asks for what is newer than its newest stored row, so a row another test
    // left with a later date would leave that market's tables empty.
    for (const char* table : {"shares_intraday_quotations", "newconnect_intraday_quotations",
                              "indices_intraday_quotations", "etf_intraday_quotations", "futures_intraday_quotations",
                              "world_indices_intraday_quotations", "currency_intraday_quotations"})
        _Database->query(__LINE__, std::string("DELETE FROM ") + table + ";");
    _Window->refreshAllTabsRadioButton->setChecked(true);
    _Window->refreshQuotationsPushButton->click();
    ASSERT_TRUE(refreshEnded());
    for (QTableWidget* table : std::vector<QTableWidget*>{
             _Window->allIntQuotesTableWidget, _Window->newConnectIntQuotesTableWidget, _Window->indicesIntQuotesTableWidget,
             _Window->etfIntQuotesTableWidget, _Window->futuresIndicesQuotationTableWidget,
             _Window->futuresSharesQuotationTableWidget, _Window->futuresCurrencyQuotationTableWidget,
             _Window->worldIndicesQuotesTableWidget, _Window->currencyQuotationTableWidget})
        EXPECT_GT(table->rowCount(), 0) << table->objectName().toStdString();
    EXPECT_EQ(stored("shares_intraday_quotations"), _Window->allIntQuotesTableWidget->rowCount());

    // A share held and watched: the next refresh of shares refills the portfolio and set sub-tabs.
    const DataTablePtr shares = _Database->getShareList(false);
    ASSERT_GT(shares->size(), 0);
    const DataRow& share = *shares->row(0);
    // The watch list and the default portfolio hold only this share: other tests may have left
    // theirs in the shared database.
    _Database->clearSet("#watch");
    _Database->addToWatchList(share["name"], share["ticker"], "shrs");
    const std::string portfolio = (*_Database->query(__LINE__, "SELECT id FROM portfolios WHERE name = '#default';")->row(0))["id"];
    _Database->query(__LINE__, "DELETE FROM shares_in_portfolios WHERE idPortfolio = ?;", {portfolio});
    _Database->query(__LINE__, "INSERT INTO shares_in_portfolios( idPortfolio, idShare, amount, source ) VALUES( ?, ?, 10, 'shrs' );",
                     {portfolio, share["id"]});
    QTableWidget* held = QuotationTab::tableOfPage(_Tab->portfolioTabs().at("#default"));
    QTableWidget* watched = QuotationTab::tableOfPage(_Tab->setTabs().at("#watch"));
    held->setRowCount(0);
    watched->setRowCount(0);
    _Window->refreshSelectedTabRadioButton->setChecked(true);
    _Window->quotationsTabWidget->setCurrentWidget(_Window->allSharesTab);
    _Service->clearRequests();
    _Window->refreshQuotationsPushButton->click();
    ASSERT_TRUE(refreshEnded());
    EXPECT_EQ(1, requestsTo("get_shares_quotations_since.php"));
    EXPECT_EQ(0, requestsTo("get_indices_quotations_since.php")) << "only the shown market";
    EXPECT_EQ(1, held->rowCount());
    EXPECT_EQ(1, watched->rowCount());
    _Database->query(__LINE__, "DELETE FROM shares_in_portfolios;");
    _Database->removeFromWatchList(share["name"], share["ticker"], "shrs");
}

TEST_F(QuotationRefreshServiceTest, CancelDuringASlowReplyKeepsOnlyCommittedRowsAndTheNextRefreshRunsClean)
{
    // The lists first, so that the next run goes straight to the quotations.
    _Window->refreshSelectedTabRadioButton->setChecked(true);
    _Window->quotationsTabWidget->setCurrentWidget(_Window->allSharesTab);
    _Window->refreshQuotationsPushButton->click();
    ASSERT_TRUE(refreshEnded());
    _Database->query(__LINE__, "DELETE FROM shares_intraday_quotations;");
    _Window->allIntQuotesTableWidget->setRowCount(0);

    _Service->setFailure("/dazorez/service/api/get_shares_quotations_since.php", TestService::Stall, -1, 20000);
    _Window->refreshQuotationsPushButton->click();
    QPointer<RefreshQuotationThread> stalled = _Tab->refreshThread();
    ASSERT_TRUE(processUntil([this] { return requestsTo("get_shares_quotations_since.php") > 0; }, 30000));
    QElapsedTimer clock;
    clock.start();
    _Tab->terminateRefresh();
    // Well before the stalled reply's twenty seconds.
    ASSERT_TRUE(stalled->wait(10000)) << "the stop request ends the transfer";
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(0, stored("shares_intraday_quotations")) << "nothing of the cut reply";

    _Service->clearFailures();
    _Window->refreshQuotationsPushButton->click();
    EXPECT_FALSE(stalled) << "the ended thread went with the new refresh";
    ASSERT_TRUE(refreshEnded());
    EXPECT_GT(stored("shares_intraday_quotations"), 0);
    EXPECT_EQ(stored("shares_intraday_quotations"), _Window->allIntQuotesTableWidget->rowCount());
}

} // namespace Dazorez::Testing
