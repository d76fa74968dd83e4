#include "../MainWindowTestSupport.h"

#include "network/DataDownloader.h"
#include "network/DownloadThreads.h"
#include "network/NetworkThread.h"
#include "network/ServiceSettings.h"
#include "view/menutabs/AlertsSignalsTab.h"
#include "view/menutabs/AlertsTableWidget.h"
#include "view/menutabs/QuotationTab.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/ChangeEvents.h"

#include "../AlertsFixture.h"
#include "support/AccountService.h"
#include "support/OptionsFolder.h"
#include "support/ProgramDatabase.h"
#include "support/TestService.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

#include <functional>
#include <memory>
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

// Posted last, delivered last: the engine keeps the posting order of events.
class EvtAlertsTestSettled final : public ChangeEvent<EvtAlertsTestSettled> {};

class SettledListener : public Vuz::Receiver
{
public:
    SettledListener()
    {
        setName("AlertsServiceTestSettled");
        Vuz::Engine::instance()->registerReceiver(this);
        subscribe<EvtAlertsTestSettled>(&SettledListener::onSettled);
    }
    int delivered = 0;

private:
    void onSettled(Vuz::MessagePtr) { ++delivered; }
};

// Delivers what was posted so far and what its handlers leave for the GUI thread's own loop (the
// alerts page announces from there): the engine's events, then a call queued behind those
// announcements. Each wait is a hang guard only; false when one ran out.
bool settle(SettledListener& listener)
{
    const int before = listener.delivered;
    Vuz::Engine::instance()->postEvent(std::make_shared<EvtAlertsTestSettled>());
    if (!processUntil([&listener, before] { return listener.delivered > before; }, 10000))
        return false;
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return processUntil([reached] { return *reached; }, 10000);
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
    SettledListener _Settled;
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
    QComboBox& combo = *_Window->alertsCurrentPortfolioComboBox;
    ASSERT_TRUE(processUntil([&] { return combo.findData(QString::fromStdString(_Portfolio)) >= 0; }, 10000));
    combo.setCurrentIndex(combo.findData(QString::fromStdString(_Portfolio)));
    _Database->addAlert(_Portfolio, name, ticker, "shrs", "user", "2013-01-01", "price >= 0.01", true, true, false, false,
                        "", false);
    ASSERT_TRUE(processUntil([this] { return _Window->activeAlertsTableWidget->rowCount() == 1; }, 10000));
    ASSERT_TRUE(settle(_Settled));
    ASSERT_EQ(1, _Window->activeAlertsTableWidget->rowCount());
    ASSERT_EQ(0, _Window->activatedAlertsTableWidget->rowCount());
    ASSERT_TRUE(_Log->entries.empty());

    // Past the page's first 10 s, so that the sound is due.
    MonotonicClock::advance(AlertsSignalsTab::SoundSpacingMs);
    ASSERT_TRUE(refreshShares());
    ASSERT_TRUE(processUntil([this] { return _Log->entries.size() >= 2; }, 10000));
    ASSERT_TRUE(settle(_Settled));
    EXPECT_EQ((std::vector<std::string>{"sound", "box:Alert dla spółki \"" + name
                                                    + "\" w portfelu \"Alerty z usługi\" osiągnął \"cena >= 0,01\""}),
              _Log->entries);
    EXPECT_EQ(0, _Window->activeAlertsTableWidget->rowCount());
    ASSERT_EQ(1, _Window->activatedAlertsTableWidget->rowCount());
    EXPECT_EQ(QString::fromStdString(name), _Window->activatedAlertsTableWidget->item(0, 1)->text());
}

// The network thread's refresh within a session, the store and the alerts page as the program
// assembles them: a waiting alert above the price fires once the service's price passes it, moves
// to "Aktywowane", shows its box and asks for its sound; the next refresh at the same price fires
// nothing more.
TEST_F(AlertsServiceTest, TheNetworkThreadsRefreshFiresAWaitingAlertOnce)
{
    ScopedOptionsAbsent refreshOptions{"refresh_quotation", "data_refresh_time", "download_eod"};
    std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    options->set("refresh_quotation", "automatically");
    options->set("data_refresh_time", "60");
    options->set("download_eod", "selected");
    // Friday 17 May 2013, the service's newest session, at 11:00 in Warsaw (summer time).
    FixedClockScope clock(boost::posix_time::time_from_string("2013-05-17 09:00:00"));
    // Another test of this program may have stored a quotation of its own with a later date, which
    // the service's session of 2013 would not replace.
    _Database->query(__LINE__, "DELETE FROM shares_intraday_quotations;");
    _Downloader->forgetDownloadsOfThisRun();
    _Downloader->downloadSharesList();
    const DataTablePtr share = _Database->query(__LINE__, "SELECT name FROM shares WHERE ticker = 'LZK';");
    ASSERT_EQ(1, share->size());
    const std::string name = (*share->row(0))["name"];

    _Portfolio = _Database->addPortfolio("Alerty z usługi", "");
    ASSERT_FALSE(_Portfolio.empty());
    QComboBox& combo = *_Window->alertsCurrentPortfolioComboBox;
    ASSERT_TRUE(processUntil([&] { return combo.findData(QString::fromStdString(_Portfolio)) >= 0; }, 10000));
    combo.setCurrentIndex(combo.findData(QString::fromStdString(_Portfolio)));
    // The service's shares start between 2 and 250 and move under 2% a session over two sessions.
    _Database->addAlert(_Portfolio, name, "LZK", "shrs", "user", "2013-05-17", "price > 400.00", true, true, false,
                        false, "", false);
    ASSERT_TRUE(processUntil([this] { return _Window->activeAlertsTableWidget->rowCount() == 1; }, 10000));
    ASSERT_TRUE(settle(_Settled));
    ASSERT_EQ(1, _Window->activeAlertsTableWidget->rowCount());
    MonotonicClock::advance(AlertsSignalsTab::SoundSpacingMs);

    NetworkThread thread(_Downloader.get());
    thread.beginCycles();
    // Each refresh comes a minute after the last, as the refresh time asks.
    const auto refresh = [&] {
        Clock::advance(boost::posix_time::seconds(61));
        _Service->clearRequests();
        thread.runCycle();
        EXPECT_TRUE(settle(_Settled));
        int asked = 0;
        for (const RecordedRequest& r : _Service->requests())
            asked += r.path.endsWith("/get_shares_quotations_since.php") ? 1 : 0;
        return asked;
    };
    refresh(); // the first cycle only counts the minute
    ASSERT_EQ(1, refresh());
    EXPECT_TRUE(_Log->entries.empty()) << "the close is below the alert";
    EXPECT_EQ(0, _Window->activatedAlertsTableWidget->rowCount());

    ASSERT_TRUE(_Service->setPrice(QStringLiteral("LZK"), 412.50));
    ASSERT_EQ(1, refresh());
    ASSERT_TRUE(processUntil([this] { return _Log->entries.size() >= 2; }, 10000));
    EXPECT_EQ((std::vector<std::string>{"sound", "box:Alert dla spółki \"" + name
                                                    + "\" w portfelu \"Alerty z usługi\" osiągnął \"cena > 400,00\""}),
              _Log->entries);
    EXPECT_EQ(0, _Window->activeAlertsTableWidget->rowCount());
    ASSERT_EQ(1, _Window->activatedAlertsTableWidget->rowCount());
    EXPECT_EQ(QString::fromStdString(name), _Window->activatedAlertsTableWidget->item(0, 1)->text());

    // A sound would be due again; the alert has fired already.
    MonotonicClock::advance(AlertsSignalsTab::SoundSpacingMs);
    ASSERT_EQ(1, refresh());
    EXPECT_EQ(2u, _Log->entries.size());
    EXPECT_EQ(1, _Window->activatedAlertsTableWidget->rowCount());
    EXPECT_EQ(0, _Window->activeAlertsTableWidget->rowCount());
}

} // namespace

} // namespace Dazorez::Testing
