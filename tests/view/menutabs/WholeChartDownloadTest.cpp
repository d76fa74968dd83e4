// "Aktualizuj wykres": the menu's instrument fetched again over our test service, its stored
// history and news replaced only by a download that runs and completes.

#include "../EodChangeRecorder.h"
#include "../MainWindowTestSupport.h"

#include "../charts/ChartDatabase.h"
#include "model/Information.h"
#include "model/InformationSet.h"
#include "model/StockList.h"
#include "network/DataDownloader.h"
#include "network/DownloadThreads.h"
#include "network/ServerManager.h"
#include "network/ServiceSettings.h"
#include "support/Polling.h"
#include "support/QuotationSeriesTestData.h"
#include "support/TestService.h"
#include "view/dialogs/DownloadTaDataOverlay.h"
#include "view/menutabs/TechnicalAnalysisTab.h"
#include "view/widgets/ShareListWidgetItem.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// Two shares the service knows: the one the menu is opened on, and the one selected in the list.
const char* const MenuShare = "BUDOMEX";
const char* const MenuTicker = "BDX";
const char* const ListShare = "GÓRNIK POLSKA";
const char* const ListTicker = "GRN";

// The window's single-instrument downloads go to the test's service.
class ServiceWindow : public RecordingWindow
{
public:
    explicit ServiceWindow(DataDownloader* downloader) : _Downloader(downloader) {}
    std::vector<DownloadSelectedEodThread*> threads;

protected:
    DownloadSelectedEodThread* createEodDownloadThread() override
    {
        threads.push_back(new DownloadSelectedEodThread(_Downloader));
        return threads.back();
    }

private:
    DataDownloader* _Downloader;
};

class WholeChartDownload : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        TestService::Options serviceOptions;
        serviceOptions.eodDays = 60;
        _Service = std::make_unique<TestService>(serviceOptions);
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
        ServiceSettings settings;
        settings.hosts = {_Service->host().toStdString()};
        settings.port = _Service->port();
        settings.caFile = _Service->caCertificatePath().toStdString();
        _Downloader = std::make_unique<DataDownloader>(
            DataDownloader::Services{_Database, _Options, std::make_shared<ServerManager>(settings)});
        _Downloader->setIdentityProvider([] { return ServiceIdentity{"test@dazorez.test", "S3CR3TSID"}; });
        DataDownloader::Timing timing;
        timing.retryPauseMs = 100;
        _Downloader->setTiming(timing);

        // Stored once per test program: a stale history for each share and news for both. A test
        // that ran before may have downloaded the service's list, these shares included, into the
        // program's database: its rows then serve.
        static const std::pair<std::string, std::string> ids = [] {
            const auto idOf = [](const char* name, const char* ticker) {
                const DataTablePtr rows = test::chartDatabase().query(
                    __LINE__, "SELECT id FROM shares WHERE name = ? AND ticker = ?;", {name, ticker});
                return rows->size() > 0 ? (*rows->row(0))["id"]
                                        : test::chartQuotations().addInstrument("shrs", name, ticker);
            };
            return std::make_pair(idOf(MenuShare, MenuTicker), idOf(ListShare, ListTicker));
        }();
        _MenuId = ids.first;
        _ListId = ids.second;
        _Database->execute(__LINE__, "DELETE FROM shares_eod_quotations WHERE idShare IN (?, ?)", {_MenuId, _ListId});
        for (const std::string& id : {_MenuId, _ListId}) {
            test::chartQuotations().addBar("shrs", id, "2012-01-02", 1, 2, 1, 1.5);
            test::chartQuotations().addBar("shrs", id, "2013-05-17", 1, 2, 1, 1234.5);
        }
        StockList::instance()->onShareListChanged(nullptr);
        _Database->execute(__LINE__, "DELETE FROM informations WHERE idShare IN (?, ?)", {_MenuId, _ListId});
        int newsId = 880000;
        for (const std::string& name : {MenuShare, ListShare}) {
            const StockPtr owner = stock(name);
            ASSERT_TRUE(owner && owner->getInformationSet());
            owner->getInformationSet()->reset(false);
            for (const char* day : {"2013-05-02 10:00:00", "2013-05-03 11:00:00"}) {
                auto item = std::make_shared<Information>(owner, ++newsId, "PAP", "ESPI", "Komunikat", day);
                owner->getInformationSet()->addInformation(item, true);
            }
        }

        _Window = std::make_unique<ServiceWindow>(_Downloader.get());
        _Window->initialize(_Database, _Options);
        // Both shares in the list, the other one selected.
        _Window->shareListFilterComboBox->setCurrentText("Akcje");
        QListWidget* list = _Window->sharesListWidget;
        list->blockSignals(true);
        list->clear();
        list->addItem(new ShareListWidgetItem(QString::fromUtf8(ListShare), ListTicker, "shrs"));
        list->addItem(new ShareListWidgetItem(QString::fromUtf8(MenuShare), MenuTicker, "shrs"));
        list->setCurrentRow(0);
        list->blockSignals(false);
    }

    void TearDown() override
    {
        // The window stops and deletes its download thread.
        _Window.reset();
        _Downloader.reset();
        _Service.reset();
        _Options->set("offline_mode", "0");
        MainWindowFixture::TearDown();
    }

    static StockPtr stock(const std::string& name)
    {
        return StockList::instance()->getStock(name, name == MenuShare ? MenuTicker : ListTicker, "shrs");
    }

    // "Aktualizuj wykres" of the list's menu, opened on the menu's share.
    void updateFromTheMenu()
    {
        QListWidgetItem* item = _Window->sharesListWidget->item(1);
        std::unique_ptr<QMenu> menu(_Window->optionsTaTab->buildSharesListMenu(item));
        ASSERT_NE(nullptr, menu);
        ASSERT_EQ("Aktualizuj wykres", menu->actions().back()->text().toStdString());
        menu->actions().back()->trigger();
    }

    // The download's end reaches the window as a queued call; no timer of the window runs.
    void waitForTheDownload()
    {
        ASSERT_FALSE(_Window->threads.empty());
        ASSERT_TRUE(_Window->threads.back()->wait(60000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    bool overlayShown() const
    {
        return _Window->optionsTaTab->getDownloadTaDataOverlay()->isVisibleTo(_Window->optionsTaTab);
    }

    // "date close" of the share's stored bars, oldest first.
    std::vector<std::string> history(const std::string& id)
    {
        const DataTablePtr rows = _Database->query(
            __LINE__, "SELECT date, close FROM shares_eod_quotations WHERE idShare = ? ORDER BY date", {id});
        std::vector<std::string> bars;
        for (int i = 0; i < rows->size(); ++i)
            bars.push_back((*rows->row(i))["date"] + " " + (*rows->row(i))["close"]);
        return bars;
    }

    int storedNews(const std::string& id)
    {
        return std::stoi((*_Database->query(__LINE__, "SELECT COUNT(*) AS n FROM informations WHERE idShare = ?",
                                            {id})->row(0))["n"]);
    }

    std::unique_ptr<TestService> _Service;
    std::unique_ptr<DataDownloader> _Downloader;
    std::unique_ptr<ServiceWindow> _Window;
    std::string _MenuId;
    std::string _ListId;
};

TEST_F(WholeChartDownload, TheMenusShareIsFetchedWholeAndReplacesItsHistoryAndNewsOnly)
{
    const std::vector<std::string> listHistory = history(_ListId);
    EodChangeRecorder changes;
    updateFromTheMenu();
    ASSERT_EQ(1u, _Window->threads.size());
    EXPECT_TRUE(overlayShown()) << "shown again for the download";
    EXPECT_EQ(MenuShare, _Window->threads[0]->name);
    EXPECT_TRUE(_Window->threads[0]->wholeHistory());
    // The news of the menu's share go as its download starts; the other share keeps its own.
    EXPECT_EQ(0, stock(MenuShare)->getInformationSet()->getCount());
    EXPECT_EQ(2, storedNews(_ListId));
    EXPECT_EQ(2, stock(ListShare)->getInformationSet()->getCount());
    waitForTheDownload();

    // The service's 60 trading days: twelve whole weeks from Monday 2013-02-25 to Friday
    // 2013-05-17; the stale row and the wrong close are gone.
    const std::vector<std::string> bars = history(_MenuId);
    ASSERT_EQ(60u, bars.size());
    EXPECT_EQ("2013-02-25", bars.front().substr(0, 10));
    EXPECT_EQ("2013-05-17", bars.back().substr(0, 10));
    EXPECT_NE("2013-05-17 1234.5", bars.back());
    EXPECT_EQ(listHistory, history(_ListId));
    EXPECT_EQ(2, storedNews(_ListId));
    EXPECT_FALSE(overlayShown());
    // The replaced history is announced once, by the download; the window adds no second notice
    // for its changed number of bars.
    Vuz::Engine::instance()->processMessages();
    EXPECT_EQ(std::vector<std::string>{std::string("shrs ") + MenuShare}, changes.changes);
}

TEST_F(WholeChartDownload, OfflineOrWhileAnotherDownloadRunsNothingIsTouched)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"offline", [this] { _Options->set("offline_mode", "1"); }},
        {"another download running",
         [this] {
             _Service->setFailure(QStringLiteral("/dazorez/service/api/get_selected_share_eod_since.php"),
                                  TestService::Stall, 1, 3000);
             _Window->downloadAsyncSelectedEod(ListShare, ListTicker, "shrs");
             ASSERT_EQ(1u, _Window->threads.size());
             ASSERT_TRUE(_Window->threads[0]->isRunning());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = history(_MenuId);
        c.arrange();
        const std::size_t threads = _Window->threads.size();

        updateFromTheMenu();

        EXPECT_EQ(threads, _Window->threads.size()) << "no download of the menu's share";
        EXPECT_EQ(2, storedNews(_MenuId));
        EXPECT_EQ(2, stock(MenuShare)->getInformationSet()->getCount());
        for (DownloadSelectedEodThread* thread : _Window->threads)
            ASSERT_TRUE(thread->wait(60000));
        EXPECT_EQ(before, history(_MenuId));
        _Options->set("offline_mode", "0");
    }
}

TEST_F(WholeChartDownload, StoppedFromTheOverlayTheHistoryStaysAsItWas)
{
    const std::vector<std::string> before = history(_MenuId);
    _Service->setFailure(QStringLiteral("/dazorez/service/api/get_selected_share_eod_since.php"), TestService::Stall,
                         1, 20000);
    updateFromTheMenu();
    ASSERT_EQ(1u, _Window->threads.size());
    // Stopped while the reply arrives.
    const auto asked = [this] {
        for (const RecordedRequest& request : _Service->requests())
            if (request.path.endsWith("get_selected_share_eod_since.php"))
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(asked, 30000));
    QElapsedTimer clock;
    clock.start();
    _Window->getTechnicalAnalysisTab()->getDownloadTaDataOverlay()->breakPushButton->click();
    ASSERT_TRUE(_Window->threads[0]->wait(10000));
    EXPECT_LT(clock.elapsed(), 10000) << "cut short, not waited out";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(before, history(_MenuId));
    EXPECT_FALSE(overlayShown());
}

} // namespace
