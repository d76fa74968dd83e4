// The download dialog, the chart download overlay and the window's single-instrument downloads.

#include "../EodChangeRecorder.h"
#include "../MainWindowTestSupport.h"

#include "../charts/ChartDatabase.h"

#include "network/DataDownloader.h"
#include "network/DownloadThreads.h"
#include "support/QuotationSeriesTestData.h"
#include "utilities/Clock.h"
#include "view/dialogs/DownloadDialog.h"
#include "view/charts/StockChart.h"
#include "view/dialogs/DownloadTaDataOverlay.h"
#include "view/menutabs/TechnicalAnalysisTab.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/NameEvents.h"
#include "vuz/events/ServiceEvents.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QShowEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <atomic>
#include <map>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

void deliverProgress(int current, int total, const char* step)
{
    Vuz::Engine::instance()->postEvent(makeEvtProgressChanged(new EvtProgressChanged(current, total, step)));
    Vuz::Engine::instance()->processMessages();
}

// Saves a picture of the widget for a person to look at, when the test run asks for pictures.
void saveShot(QWidget& widget, const char* name)
{
    if (qEnvironmentVariableIsSet("DZ_SCREENSHOT_DIR"))
        widget.grab().save(qEnvironmentVariable("DZ_SCREENSHOT_DIR") + "/" + name + ".png");
}

boost::gregorian::date day(const char* text)
{
    return boost::gregorian::from_simple_string(text);
}

} // namespace

TEST(DownloadDialogTest, FormFollowsTheReplyReaderAndStartsEveryShowingEmpty)
{
    // The program's own font size.
    const QFont previousFont = QApplication::font();
    QFont font = previousFont;
    font.setPixelSize(11);
    QApplication::setFont(font);
    DownloadDialog dialog;
    EXPECT_EQ(QStringLiteral("Dazorez - Pobieranie"), dialog.windowTitle());
    EXPECT_EQ(QSize(145, 148), dialog.size());
    EXPECT_EQ(QStringLiteral("Przerwij"), dialog.cancelPushButton->text());
    EXPECT_EQ(QStringLiteral("POBIERANIE"), dialog.label->text());
    dialog.show();

    deliverProgress(3, 8, "ParseXmlData");
    EXPECT_EQ(37, dialog.progressBar->value());
    saveShot(dialog, "download_dialog");
    // Other readers' steps and a total of 0 leave the bar as it is.
    deliverProgress(1, 2, "GroupedParseXmlData");
    deliverProgress(1, 0, "ParseXmlData");
    EXPECT_EQ(37, dialog.progressBar->value());

    dialog.hide();
    dialog.show();
    EXPECT_EQ(0, dialog.progressBar->value());
    QApplication::setFont(previousFont);
}

TEST(DownloadTaDataOverlayTest, VeilLightensEvenPixelsAndKeepsOddOnesAndTheFrame)
{
    QImage picture(6, 6, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 0, 255));
    picture.setPixel(3, 2, qRgba(255, 255, 255, 255)); // odd: kept
    picture.setPixel(3, 3, qRgba(255, 255, 255, 255)); // even: mixed
    picture.setPixel(2, 3, qRgba(10, 20, 30, 128));    // odd: colour kept, made opaque

    const QImage veiled = DownloadTaDataOverlay::veil(picture);

    EXPECT_EQ(qRgba(90, 90, 90, 255), veiled.pixel(2, 2));
    EXPECT_EQ(qRgba(217, 217, 217, 255), veiled.pixel(3, 3));
    EXPECT_EQ(qRgba(255, 255, 255, 255), veiled.pixel(3, 2));
    EXPECT_EQ(qRgba(10, 20, 30, 255), veiled.pixel(2, 3));
    // The frame two pixels wide is not veiled.
    EXPECT_EQ(qRgba(0, 0, 0, 255), veiled.pixel(0, 0));
    EXPECT_EQ(qRgba(0, 0, 0, 255), veiled.pixel(4, 4));
    EXPECT_EQ(qRgba(0, 0, 0, 255), veiled.pixel(1, 3));
}

TEST(DownloadTaDataOverlayTest, BarsFollowTheirStepsButtonAsksOnceAndWindowRestoreResets)
{
    QWidget page;
    page.resize(400, 300);
    DownloadTaDataOverlay overlay(&page);
    QSignalSpy cancels(&overlay, &DownloadTaDataOverlay::cancelDownload);
    page.show();
    overlay.show();

    deliverProgress(50, 200, "ParseXmlData");
    EXPECT_EQ(25, overlay.progressBar->value());
    EXPECT_EQ(24, overlay.infoProgressBar->value());
    deliverProgress(3, 4, "InformationSet");
    EXPECT_EQ(75, overlay.infoProgressBar->value());
    deliverProgress(1, 4, "GroupedParseXmlData");
    EXPECT_EQ(25, overlay.progressBar->value());

    overlay.breakPushButton->click();
    EXPECT_EQ(1, cancels.count());
    EXPECT_TRUE(overlay.isVisible());

    // Shown by the program: the bars stay; shown by the window system: both start again.
    QShowEvent programShow;
    QApplication::sendEvent(&overlay, &programShow);
    EXPECT_EQ(25, overlay.progressBar->value());
    QShowEvent systemShow;
    QSpontaneKeyEvent::setSpontaneous(&systemShow);
    // Straight to the dispatch: sending marks an event as the program's own.
    QCoreApplication::instance()->notify(&overlay, &systemShow);
    EXPECT_EQ(0, overlay.progressBar->value());
    EXPECT_EQ(0, overlay.infoProgressBar->value());
}

namespace {

// A download that does nothing; it ends by itself or, when told, only once asked to stop.
class ScriptedEodThread : public DownloadSelectedEodThread
{
public:
    explicit ScriptedEodThread(bool untilStopped) : _UntilStopped(untilStopped) {}
    static std::atomic<int> running;
    std::atomic<bool> ran{false};
    bool previousEnded = true;

protected:
    void run() override
    {
        ++running;
        ran = true;
        while (_UntilStopped && !stopping())
            msleep(5);
        --running;
    }

private:
    bool _UntilStopped;
};

std::atomic<int> ScriptedEodThread::running{0};

class DownloadWindow : public RecordingWindow
{
public:
    bool untilStopped = false;
    std::vector<ScriptedEodThread*> threads;

protected:
    DownloadSelectedEodThread* createEodDownloadThread() override
    {
        auto* thread = new ScriptedEodThread(untilStopped);
        // The window deletes a previous thread once it has ended.
        thread->previousEnded = ScriptedEodThread::running == 0;
        threads.push_back(thread);
        return thread;
    }
};

class DownloadSlotsTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        _Window = std::make_unique<DownloadWindow>();
        _Window->initialize(_Database, _Options);
    }
    void TearDown() override
    {
        _Window.reset();
        MainWindowFixture::TearDown();
    }

    // Noon in Warsaw on that day.
    static FixedClockScope onDay(const char* date)
    {
        return FixedClockScope(boost::posix_time::ptime(day(date), boost::posix_time::hours(11)));
    }

    std::unique_ptr<DownloadWindow> _Window;
    QuotationSeriesTestData& _Data = test::chartQuotations();
};

TEST_F(DownloadSlotsTest, UpToDateTestDecidesWhetherTheModalDownloadStarts)
{
    struct Case
    {
        const char* kind;
        const char* name;
        const char* today;
        const char* newest; // none: no bars
        bool started;
    };
    const Case cases[] = {
        {"inds", "DSLIDXA", "2026-12-19", "2026-12-18", false}, // Saturday with Friday's bars
        {"shrs", "DSLSHRA", "2026-12-16", "2026-12-15", true},  // Wednesday with Tuesday's bars
        {"shrs", "DSLSHRB", "2026-12-19", "2026-12-18", true},  // shares always (their news)
        {"inds", "DSLIDXB", "2026-12-19", nullptr, true},       // nothing stored yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ticker = c.kind == std::string("shrs") ? std::string(c.name).substr(3) : "";
        const std::string id = _Data.addInstrument(c.kind, c.name, ticker);
        if (c.newest)
            _Data.addBar(c.kind, id, c.newest, 1, 2, 1, 2);
        EodChangeRecorder changes;
        auto clock = onDay(c.today);

        _Window->downloadSelectedEod(c.name, ticker, c.kind);

        ScriptedEodThread* thread = _Window->threads.back();
        EXPECT_TRUE(thread->wait(20000));
        EXPECT_EQ(c.started, thread->ran.load());
        EXPECT_FALSE(_Window->getDownloadDialog()->isVisible());
        Vuz::Engine::instance()->processMessages();
        EXPECT_TRUE(changes.changes.empty());
    }
}

// The chart's download asks whether the services can have newer bars by the exchange's calendar
// and its publishing hour, as the download of every instrument does: no request on a holiday or
// before 17:50 for bars that cannot be out yet.
TEST_F(DownloadSlotsTest, ChartDownloadFollowsTheExchangeCalendarAndThePublishingHour)
{
    struct Case
    {
        const char* name;
        const char* newest;
        const char* warsawTime; // winter: one hour ahead of the clock's UTC
        bool started;
    };
    const Case cases[] = {
        {"DSLHOLA", "2026-12-24", "2026-12-25 19:00:00", false}, // Christmas: Thursday's bars are the newest
        {"DSLHOLB", "2026-12-24", "2026-12-28 10:00:00", false}, // Monday after it, before 17:50
        {"DSLMONA", "2026-12-11", "2026-12-14 10:00:00", false}, // Monday morning with Friday's bars
        {"DSLWEDA", "2026-12-15", "2026-12-16 17:49:59", false}, // Wednesday just before 17:50
        {"DSLWEDB", "2026-12-15", "2026-12-16 17:50:00", true},  // and from 17:50
        {"DSLMONB", "2026-12-11", "2026-12-14 17:51:00", true},  // Monday just after
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = _Data.addInstrument("inds", c.name, "");
        _Data.addBar("inds", id, c.newest, 1, 2, 1, 2);
        FixedClockScope clock(boost::posix_time::time_from_string(c.warsawTime) - boost::posix_time::hours(1));

        _Window->downloadSelectedEod(c.name, "", "inds");

        ScriptedEodThread* thread = _Window->threads.back();
        EXPECT_TRUE(thread->wait(20000));
        EXPECT_EQ(c.started, thread->ran.load());
    }
}

TEST_F(DownloadSlotsTest, StopButtonClosesAtOnceReportsStoredBarsAndStopsTheThread)
{
    const std::string id = _Data.addInstrument("shrs", "DSLSTOP", "DST");
    _Data.addBar("shrs", id, "2026-12-14", 1, 2, 1, 2);
    _Window->untilStopped = true;
    EodChangeRecorder changes;
    auto clock = onDay("2026-12-16");
    bool visibleDuringDownload = false;
    QTimer::singleShot(30, [&] {
        visibleDuringDownload = _Window->getDownloadDialog()->isVisible();
        // Bars the download has stored before the user stops it.
        _Data.addBar("shrs", id, "2026-12-15", 1, 2, 1, 2);
        _Window->getDownloadDialog()->cancelPushButton->click();
    });

    _Window->downloadSelectedEod("DSLSTOP", "DST", "shrs");

    EXPECT_TRUE(visibleDuringDownload);
    EXPECT_FALSE(_Window->getDownloadDialog()->isVisible());
    Vuz::Engine::instance()->processMessages();
    EXPECT_EQ(std::vector<std::string>{"shrs DSLSTOP"}, changes.changes);
    EXPECT_TRUE(_Window->threads.back()->wait(20000));
}

TEST_F(DownloadSlotsTest, SecondRequestWaitsForTheFirstThreadToEnd)
{
    const std::string idA = _Data.addInstrument("shrs", "DSLTWOA", "DTA");
    const std::string idB = _Data.addInstrument("shrs", "DSLTWOB", "DTB");
    _Window->untilStopped = true;
    auto clock = onDay("2026-12-16");

    _Window->downloadAsyncSelectedEod("DSLTWOA", "DTA", "shrs");
    ASSERT_EQ(1u, _Window->threads.size());
    EXPECT_TRUE(_Window->threads[0]->isRunning());
    EXPECT_TRUE(_Window->getTechnicalAnalysisTab()->getDownloadTaDataOverlay()->isVisibleTo(
        _Window->getTechnicalAnalysisTab()));
    _Window->downloadAsyncSelectedEod("DSLTWOB", "DTB", "shrs");
    _Window->resize(1200, 800);
    _Window->optionsTabWidget->setCurrentWidget(_Window->getTechnicalAnalysisTab());
    _Window->show();
    _Window->getTechnicalAnalysisTab()->showDownloadTaDataOverlay();
    deliverProgress(30, 100, "ParseXmlData");
    deliverProgress(60, 100, "InformationSet");
    saveShot(*_Window, "download_overlay");

    ASSERT_EQ(2u, _Window->threads.size());
    EXPECT_TRUE(_Window->threads[1]->previousEnded);
    EXPECT_TRUE(_Window->threads[1]->isRunning());

    // The overlay's stop button ends the background download.
    _Window->getTechnicalAnalysisTab()->getDownloadTaDataOverlay()->breakPushButton->click();
    EXPECT_TRUE(_Window->threads[1]->wait(20000));
    EXPECT_FALSE(_Window->getTechnicalAnalysisTab()->getDownloadTaDataOverlay()->isVisibleTo(
        _Window->getTechnicalAnalysisTab()));
}

TEST_F(DownloadSlotsTest, BackgroundDownloadOfAnUpToDateIndexEndsAtOnce)
{
    const std::string id = _Data.addInstrument("inds", "DSLASYNC");
    _Data.addBar("inds", id, "2026-12-18", 1, 2, 1, 2);
    auto clock = onDay("2026-12-19");
    EodChangeRecorder changes;

    _Window->downloadAsyncSelectedEod("DSLASYNC", "", "inds");

    ASSERT_EQ(1u, _Window->threads.size());
    EXPECT_FALSE(_Window->threads[0]->isRunning());
    EXPECT_FALSE(_Window->threads[0]->ran.load());
    EXPECT_FALSE(_Window->getTechnicalAnalysisTab()->getDownloadTaDataOverlay()->isVisibleTo(
        _Window->getTechnicalAnalysisTab()));
    Vuz::Engine::instance()->processMessages();
    EXPECT_TRUE(changes.changes.empty());
}

// What a background download leaves in the database while it runs.
enum class Stored { Nothing, Bar, IntradayRow };

class DownloadEndTest : public DownloadSlotsTest
{
protected:
    // The instrument, with a bar of Monday, as the current item of its list, and the clock on
    // Wednesday: its bars are out of date and the download runs.
    std::string select(const char* kind, const char* filter, const char* name, const char* ticker)
    {
        const std::string id = _Data.addInstrument(kind, name, ticker);
        _Data.addBar(kind, id, "2026-12-14", 1, 2, 1, 2);
        _Window->shareListFilterComboBox->blockSignals(true);
        _Window->shareListFilterComboBox->setCurrentText(QString::fromUtf8(filter));
        _Window->shareListFilterComboBox->blockSignals(false);
        QListWidget* list = _Window->sharesListWidget;
        list->blockSignals(true);
        list->clear();
        list->addItem(new ShareListWidgetItem(QString::fromUtf8(name), ticker, kind));
        list->setCurrentRow(0);
        list->blockSignals(false);
        return id;
    }

    void store(Stored what, const char* kind, const std::string& id)
    {
        if (what == Stored::Bar)
            _Data.addBar(kind, id, "2026-12-15", 2, 3, 2, 3);
        else if (what == Stored::IntradayRow)
            _Data.setIntraday(kind, id, "2026-12-16", 2, 3, 2, 3);
    }

    // Lets the thread's end reach the window, then the posted events their listeners.
    void deliverEnd()
    {
        ASSERT_TRUE(_Window->threads.back()->wait(20000));
        QCoreApplication::processEvents();
        Vuz::Engine::instance()->processMessages();
    }

    bool overlayShown() const
    {
        TechnicalAnalysisTab* page = _Window->getTechnicalAnalysisTab();
        return page->getDownloadTaDataOverlay()->isVisibleTo(page);
    }

    FixedClockScope _Clock = onDay("2026-12-16");
};

TEST_F(DownloadEndTest, PostsTheKindsEventOnlyWhenTheBarCountChangedAndReloadsTheCharts)
{
    struct Case
    {
        const char* kind;
        const char* filter;
        const char* name;
        const char* ticker;
        Stored stored;
        const char* event; // none: no event
    };
    const Case cases[] = {
        {"shrs", "Akcje", "DAFSHRA", "DFA", Stored::Bar, "shrs DAFSHRA"},
        {"shrs", "Akcje", "DAFSHRB", "DFB", Stored::Nothing, nullptr},
        {"shrs", "Akcje", "DAFSHRC", "DFC", Stored::IntradayRow, nullptr},
        {"inds", "Indeksy", "DAFIDXA", "", Stored::Bar, "inds DAFIDXA"},
        {"inds", "Indeksy", "DAFIDXB", "", Stored::Nothing, nullptr},
        {"ncon", "NewConnect", "DAFNCA", "DNA", Stored::Bar, "ncon DAFNCA"},
        {"ncon", "NewConnect", "DAFNCB", "DNB", Stored::IntradayRow, nullptr},
        {"etf", "ETF", "DAFETFA", "", Stored::Bar, "etf DAFETFA"},
        {"etf", "ETF", "DAFETFB", "", Stored::Nothing, nullptr},
        {"futr", "Kontrakty", "DAFFUTA", "", Stored::Bar, "futr DAFFUTA"},
        {"futr", "Kontrakty", "DAFFUTB", "", Stored::Nothing, nullptr},
    };
    _Window->intervalDPushButton->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = select(c.kind, c.filter, c.name, c.ticker);
        EodChangeRecorder changes;

        _Window->downloadAsyncSelectedEod(c.name, c.ticker, c.kind);
        // Running, or else already ended and so run: asked in this order, a thread that runs its
        // whole body between the two questions cannot look as if it never started.
        ASSERT_TRUE(_Window->threads.back()->isRunning() || _Window->threads.back()->ran.load()) << "started";
        // Stored by the download, before its end is handled.
        store(c.stored, c.kind, id);
        deliverEnd();

        EXPECT_EQ(c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{}, changes.changes);
        EXPECT_EQ(c.name, _Window->shareTaChart->getStockName());
        EXPECT_EQ(QString::fromUtf8(c.name) + QString::fromUtf8(" [Dzień]"),
                  _Window->shareTaTabWidget->tabText(_Window->shareTaTabWidget->currentIndex()));
        EXPECT_FALSE(overlayShown());
    }
}

TEST_F(DownloadEndTest, ACancelledDownloadPostsNothingAndLeavesTheCharts)
{
    const std::string id = select("shrs", "Akcje", "DAFSTOP", "DFS");
    _Window->shareTaTabWidget->setTabText(0, "before");
    _Window->untilStopped = true;
    EodChangeRecorder changes;

    _Window->downloadAsyncSelectedEod("DAFSTOP", "DFS", "shrs");
    ASSERT_TRUE(_Window->threads.back()->isRunning());
    // Bars stored before the user stops it.
    store(Stored::Bar, "shrs", id);
    _Window->getTechnicalAnalysisTab()->getDownloadTaDataOverlay()->breakPushButton->click();
    deliverEnd();

    EXPECT_TRUE(changes.changes.empty());
    EXPECT_EQ("", _Window->shareTaChart->getStockName());
    EXPECT_EQ(QStringLiteral("before"), _Window->shareTaTabWidget->tabText(0));
    EXPECT_FALSE(overlayShown());

    // The next download's end is handled again.
    _Window->untilStopped = false;
    _Window->downloadAsyncSelectedEod("DAFSTOP", "DFS", "shrs");
    _Data.addBar("shrs", id, "2026-12-16", 3, 4, 3, 4);
    deliverEnd();
    EXPECT_EQ(std::vector<std::string>{"shrs DAFSTOP"}, changes.changes);
    EXPECT_EQ("DAFSTOP", _Window->shareTaChart->getStockName());
}

} // namespace

#include "network/AccountExchange.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"
#include "view/dialogs/AlertDownloadAllEodReminderDialog.h"
#include "view/dialogs/EodDataDownloaderDialog.h"
#include "vuz/events/Messages.h"

namespace {

// The download the dialog starts, as a record: what it was asked and what it answers.
struct EodTasks
{
    std::vector<std::string> started;
    int stepCount = 3;
    int countCalls = 0;
    bool finished = false;

    EodDataDownloaderDialog::Tasks tasks()
    {
        return {[this](const std::string& kind) {
                    started.push_back(kind);
                    return "eod-task-" + std::to_string(started.size());
                },
                [this](const std::string&) { return finished; },
                [this](const std::string&) {
                    ++countCalls;
                    return stepCount;
                }};
    }
};

// Stands in for the downloader's receiver and keeps the names of the downloads it is told to cancel.
class CancelRecorder : public Vuz::Receiver
{
public:
    CancelRecorder()
    {
        // The program's downloader, once an earlier test made it, keeps the name for good: it
        // steps aside while the recorder stands in and takes the name back afterwards.
        if (Vuz::Engine::instance()->isRegistered(DataDownloader::ReceiverName)) {
            _Program = DataDownloader::instance();
            Vuz::Engine::instance()->releaseReceiver(_Program.get());
        }
        setName(DataDownloader::ReceiverName);
        Vuz::Engine::instance()->registerReceiver(this);
        setHandler(Vuz::messageTypeId<MsgCancelDownload>(), this, &CancelRecorder::onCancel);
    }
    ~CancelRecorder() override
    {
        Vuz::Engine::instance()->releaseReceiver(this);
        if (_Program)
            Vuz::Engine::instance()->registerReceiver(_Program.get());
    }
    std::vector<std::string> cancelled;

private:
    std::shared_ptr<DataDownloader> _Program;

    void onCancel(Vuz::MessagePtr message)
    {
        cancelled.push_back(static_cast<const MsgCancelDownload&>(*message).getDownloadName());
    }
};

} // namespace

TEST(EodDataDownloaderDialogTest, UpperBarWalksThroughTheGroupsAndLowerBarFollowsEachReply)
{
    EodTasks record;
    EodDataDownloaderDialog dialog(nullptr, record.tasks());
    EXPECT_EQ(QStringLiteral("Dazorez - Pobieranie danych"), dialog.windowTitle());
    EXPECT_EQ(QSize(357, 95), dialog.size());
    EXPECT_EQ(QStringLiteral("Anuluj"), dialog.cancelPushButton->text());
    EXPECT_EQ(QStringLiteral("Pobieranie..."), dialog.label_2->text());

    struct Step
    {
        int current;
        int total;
        int mainBar;
        int stepIndex;
    };
    // Three groups of a third each; a finished reply moves on to the next group, never past the last.
    const Step steps[] = {{5, 10, 16, 0}, {10, 10, 33, 1}, {4, 8, 50, 1}, {8, 8, 66, 2}, {8, 8, 100, 2}, {3, 3, 100, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.current) + "/" + std::to_string(s.total));
        deliverProgress(s.current, s.total, "ParseXmlGroupedData");
        dialog.idleFunction();
        EXPECT_EQ(s.mainBar, dialog.mainProgressBar->value());
        EXPECT_EQ(s.stepIndex, dialog.stepIndex());
    }
    EXPECT_EQ(1, record.countCalls);

    deliverProgress(1, 4, "GroupedParseXmlData");
    dialog.idleFunction();
    EXPECT_EQ(25, dialog.subProgressBar->value());
    saveShot(dialog, "eod_download_dialog");
    deliverProgress(0, 0, "GroupedParseXmlData");
    dialog.idleFunction();
    EXPECT_EQ(100, dialog.subProgressBar->value());
    // Other steps are not this download's.
    deliverProgress(1, 8, "ParseXmlData");
    dialog.idleFunction();
    EXPECT_EQ(100, dialog.subProgressBar->value());
    EXPECT_EQ(100, dialog.mainProgressBar->value());
}

TEST(EodDataDownloaderDialogTest, WithoutAStepCountTheUpperBarKeepsItsValue)
{
    EodTasks record;
    record.stepCount = 0;
    EodDataDownloaderDialog dialog(nullptr, record.tasks());
    dialog.idleFunction();
    deliverProgress(4, 4, "ParseXmlGroupedData");
    dialog.idleFunction();
    EXPECT_EQ(0, dialog.mainProgressBar->value());
    EXPECT_EQ(0, dialog.stepIndex());
}

TEST(EodDataDownloaderDialogTest, ShowingStartsTheKindsDownloadOverTheParentAndItsEndClosesTheDialog)
{
    QWidget window;
    window.setGeometry(100, 80, 800, 600);
    window.show();
    EodTasks record;
    EodDataDownloaderDialog dialog(&window, record.tasks());
    dialog.kind = "ncon";
    QTimer::singleShot(50, [&] { record.finished = true; });

    EXPECT_EQ(QDialog::Accepted, dialog.exec());

    EXPECT_EQ(std::vector<std::string>{"ncon"}, record.started);
    EXPECT_EQ("eod-task-1", dialog.taskName());
    // Centred over the window (the layout may have grown the dialog past its form size).
    const QPoint offset = dialog.geometry().center() - QRect(100, 80, 800, 600).center();
    EXPECT_TRUE(std::abs(offset.x()) <= 2 && std::abs(offset.y()) <= 2) << offset.x() << "," << offset.y();
}

TEST(EodDataDownloaderDialogTest, CancelSendsOneCancelWithTheTasksNameAndClosesAtOnce)
{
    CancelRecorder downloader;
    EodTasks record;
    EodDataDownloaderDialog dialog(nullptr, record.tasks());
    QTimer::singleShot(30, [&] { dialog.cancelPushButton->click(); });

    EXPECT_EQ(QDialog::Rejected, dialog.exec());

    EXPECT_EQ(std::vector<std::string>{"eod-task-1"}, downloader.cancelled);
    EXPECT_FALSE(record.finished);
}

namespace {

class ReminderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        createSettingsFile(_Dir.path());
        _Options = std::make_shared<ApplicationOptions>(settingsPath());
    }
    void TearDown() override { setNetworkSettingsOpener({}); }

    std::string settingsPath() const { return _Dir.path() + "/data/settings.dat"; }
    // What the settings file holds, read afresh.
    bool stored() const
    {
        ApplicationOptions fresh(settingsPath());
        fresh.load();
        return fresh.contains("alert_download_all_eod_reminder")
               && fresh.get<std::string>("alert_download_all_eod_reminder") == "1";
    }

    TempDir _Dir;
    std::shared_ptr<ApplicationOptions> _Options;
};

} // namespace

TEST_F(ReminderTest, OkStoresTheChoiceOnlyWithTheBoxTicked)
{
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        AlertDownloadAllEodReminderDialog dialog(_Options);
        EXPECT_EQ(QStringLiteral("Zalecana zmiana ustawień programu"), dialog.windowTitle());
        EXPECT_EQ(400, dialog.width());
        EXPECT_GE(dialog.height(), 161);
        EXPECT_EQ(QStringLiteral("Nie pokazuj więcej tego komunikatu"), dialog.dontShowAgainCheckBox->text());
        EXPECT_TRUE(dialog.label->text().contains("Pobieraj dane dla wszystkich walorów w tle"));
        dialog.dontShowAgainCheckBox->setChecked(ticked);
        QTimer::singleShot(0, [&] {
            saveShot(dialog, "reminder_dialog");
            dialog.okPushButton->click();
        });

        EXPECT_EQ(QDialog::Accepted, dialog.exec());
        EXPECT_EQ(ticked, stored());
    }
}

TEST_F(ReminderTest, SettingsOpenOnTheDownloadsTabWithTheReminderStillOpen)
{
    std::vector<int> tabs;
    AlertDownloadAllEodReminderDialog dialog(_Options);
    bool openWhileSettings = false;
    setNetworkSettingsOpener([&](int tab) {
        tabs.push_back(tab);
        openWhileSettings = dialog.isVisible();
    });
    dialog.dontShowAgainCheckBox->setChecked(true);
    dialog.show();

    dialog.goToSettingsPushButton->click();

    EXPECT_EQ(std::vector<int>{2}, tabs);
    EXPECT_TRUE(openWhileSettings);
    EXPECT_TRUE(dialog.isVisible());
    // Escape rejects without storing, the box ticked or not.
    dialog.reject();
    EXPECT_FALSE(stored());
}
