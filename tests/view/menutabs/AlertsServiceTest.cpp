#include "../MainWindowTestSupport.h"

#include "network/DataDownloader.h"
#include "network/DownloadThreads.h"
#include "network/ServiceSettings.h"
#include "view/menutabs/AlertsSignalsTab.h"
#include "view/menutabs/AlertsTableWidget.h"
#include "view/menutabs/QuotationTab.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"

#include "../AlertsFixture.h"
#include "support/AccountService.h"
#include "support/OptionsFolder.h"
#include "support/ProgramDatabase.h"
#include "support/TestService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <optional>

namespace Dazorez::Testing {

namespace {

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

// Quotations downloaded from our test service fire a stored alert: the window's alerts page moves
// it to the fired alerts and announces it with the sound and the box.
class AlertsServiceTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        TestService::Options serviceOptions;
        serviceOptions.eodDays = 2;
        serviceOptions.shares = 4;
        _Service = std::make_unique<TestService>(serviceOptions);
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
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

        MonotonicClock::drive();
        _SavedBoxes = SystemMessageBox::setPresenter(_Boxes);
        setAlertSoundPlayerFactory([log = _Log] { return std::make_unique<RecordingSoundPlayer>(log); });
        _Window = initializedWindow();
        _Window->show();
        Vuz::Engine::instance()->postEvent(std::make_shared<EvtPortfoliosListChanged>());
        Vuz::Engine::instance()->processMessages();
    }

    void TearDown() override
    {
        _Window.reset();
        if (!_Portfolio.empty()) {
            _Database->query(__LINE__, "DELETE FROM alerts WHERE idPortfolio = ( SELECT id FROM portfolios WHERE name = '"
                                           + _Portfolio + "' );");
            _Database->removePortfolio(_Portfolio);
        }
        setAlertSoundPlayerFactory(AlertSoundPlayerFactory());
        SystemMessageBox::setPresenter(_SavedBoxes);
        MonotonicClock::useSystemTime();
        _Downloader.reset();
        _OwnOptions.reset();
        _Service.reset();
        MainWindowFixture::TearDown();
    }

    bool refreshShares()
    {
        QuotationTab* tab = _Window->optionsQuotationsTab;
        _Window->refreshSelectedTabRadioButton->setChecked(true);
        _Window->quotationsTabWidget->setCurrentWidget(_Window->allSharesTab);
        _Window->refreshQuotationsPushButton->click();
        return processUntil([tab] { return tab->refreshThread() && tab->refreshThread()->isFinished(); }, 60000);
    }

    std::unique_ptr<TestService> _Service;
    std::shared_ptr<DataDownloader> _Downloader;
    std::optional<ScopedOptionsAbsent> _OwnOptions;
    std::unique_ptr<RecordingWindow> _Window;
    std::string _Portfolio;
    std::shared_ptr<AnnouncementLog> _Log = std::make_shared<AnnouncementLog>();
    std::shared_ptr<OrderedBoxRecorder> _Boxes = std::make_shared<OrderedBoxRecorder>(_Log);
    std::shared_ptr<SystemMessageBoxPresenter> _SavedBoxes;
};

TEST_F(AlertsServiceTest, DownloadedQuotationsFireAStoredAlert)
{
    // The lists and a first set of quotations, so that the share exists; then the quotations go.
    // Only the service's quotations are looked at: another test of this program may have stored
    // some of its own for an instrument the service does not serve, which no refresh brings again.
    _Database->query(__LINE__, "DELETE FROM shares_intraday_quotations;");
    ASSERT_TRUE(refreshShares());
    const DataTablePtr quoted = _Database->query(
        __LINE__, "SELECT s.name AS name, s.ticker AS ticker FROM shares AS s JOIN shares_intraday_quotations AS q "
                  "ON q.idShare = s.id WHERE q.high >= 0.01 ORDER BY s.name LIMIT 1;");
    ASSERT_EQ(1, quoted->size());
    const std::string name = (*quoted->row(0))["name"];
    const std::string ticker = (*quoted->row(0))["ticker"];
    _Database->query(__LINE__, "DELETE FROM shares_intraday_quotations;");

    _Portfolio = _Database->addPortfolio("Alerty z usługi", "");
    ASSERT_FALSE(_Portfolio.empty());
    processUntil([] { return false; }, 50);
    QComboBox& combo = *_Window->alertsCurrentPortfolioComboBox;
    combo.setCurrentIndex(combo.findData(QString::fromStdString(_Portfolio)));
    _Database->addAlert(_Portfolio, name, ticker, "shrs", "user", "2013-01-01", "price >= 0.01", true, true, false, false,
                        "", false);
    processUntil([] { return false; }, 50);
    ASSERT_EQ(1, _Window->activeAlertsTableWidget->rowCount());
    ASSERT_EQ(0, _Window->activatedAlertsTableWidget->rowCount());
    ASSERT_TRUE(_Log->entries.empty());

    // Past the page's first 10 s, so that the sound is due.
    MonotonicClock::advance(AlertsSignalsTab::SoundSpacingMs);
    ASSERT_TRUE(refreshShares());
    ASSERT_TRUE(processUntil([this] { return _Log->entries.size() >= 2; }, 10000));
    processUntil([] { return false; }, 100);
    EXPECT_EQ((std::vector<std::string>{"sound", "box:Alert dla spółki \"" + name
                                                    + "\" w portfelu \"Alerty z usługi\" osiągnął \"cena >= 0.01\""}),
              _Log->entries);
    EXPECT_EQ(0, _Window->activeAlertsTableWidget->rowCount());
    ASSERT_EQ(1, _Window->activatedAlertsTableWidget->rowCount());
    EXPECT_EQ(QString::fromStdString(name), _Window->activatedAlertsTableWidget->item(0, 1)->text());
}

} // namespace

} // namespace Dazorez::Testing
