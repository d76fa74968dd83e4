#include "MainWindowTestSupport.h"

#include "model/Workspace.h"
#include "network/DownloadThreads.h"
#include "utilities/ApplicationStatus.h"
#include "view/menutabs/QuotationTab.h"
#include "view/menutabs/QuotationTableView.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

#include "charts/ChartDatabase.h"
#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include <atomic>
#include <functional>

namespace Dazorez::Testing {

namespace {

// A refresh that only remembers what it was asked for; it runs until it is asked to stop, or
// at once, or past the stop request until the test lets it go.
class StubRefreshThread : public RefreshQuotationThread
{
public:
    enum class Mode { EndsAtOnce, RunsUntilStopped, IgnoresStop };
    explicit StubRefreshThread(Mode mode) : _Mode(mode) {}
    std::atomic<bool> release{false};

protected:
    void run() override
    {
        while (_Mode == Mode::RunsUntilStopped && !isInterruptionRequested())
            msleep(2);
        while (_Mode == Mode::IgnoresStop && !release)
            msleep(2);
    }

private:
    Mode _Mode;
};

std::vector<QString> marketTabTexts(const QTabWidget& tabs)
{
    std::vector<QString> texts;
    for (int i = 0; i < tabs.count(); ++i)
        texts.push_back(tabs.tabText(i));
    return texts;
}

void deliverToTab(Vuz::MessagePtr event)
{
    Vuz::Engine::instance()->postEvent(std::move(event));
    Vuz::Engine::instance()->processMessages();
}

} // namespace

class QuotationTabTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Workspace::instance()->setParam("quote_selected_tab", "");
    }

    void TearDown() override
    {
        _Window.reset();
        Workspace::instance()->setParam("quote_selected_tab", "");
        MainWindowFixture::TearDown();
    }

    void open()
    {
        _Window = initializedWindow();
        _Tab = _Window->optionsQuotationsTab;
    }

    // A window whose refreshes are stub threads of the given kind; the last one made is kept.
    void openWithStubRefresh(StubRefreshThread::Mode mode)
    {
        open();
        _Tab->setRefreshThreadFactory([this, mode] {
            _LastThread = new StubRefreshThread(mode);
            return _LastThread;
        });
    }

    void showTab(const QString& text)
    {
        QTabWidget& tabs = *_Window->quotationsTabWidget;
        for (int i = 0; i < tabs.count(); ++i)
            if (tabs.tabText(i) == text)
                tabs.setCurrentIndex(i);
        ASSERT_EQ(text, tabs.tabText(tabs.currentIndex()));
    }

    std::unique_ptr<RecordingWindow> _Window;
    QuotationTab* _Tab = nullptr;
    StubRefreshThread* _LastThread = nullptr;
};

TEST_F(QuotationTabTest, InitialisedWithEighteenSubscriptionsAndNineMarketTabs)
{
    open();
    EXPECT_TRUE(Vuz::Engine::instance()->isRegistered("QuotationTab"));
    const std::vector<std::string> expected = {
        Vuz::messageTypeId<EvtSingleShareQuotationChanged>(),      Vuz::messageTypeId<EvtShareQuotationsChanged>(),
        Vuz::messageTypeId<EvtSingleNcShareQuotationChanged>(),    Vuz::messageTypeId<EvtNcShareQuotationsChanged>(),
        Vuz::messageTypeId<EvtIndicesQuotationsChanged>(),         Vuz::messageTypeId<EvtFuturesQuotationsChanged>(),
        Vuz::messageTypeId<EvtWorldIndicesQuotationsChanged>(),    Vuz::messageTypeId<EvtInvestmentFundsQuotationsChanged>(),
        Vuz::messageTypeId<EvtPensionFundsQuotationsChanged>(),    Vuz::messageTypeId<EvtEtfQuotationsChanged>(),
        Vuz::messageTypeId<EvtCurrencyQuotationsChanged>(),        Vuz::messageTypeId<EvtAvgNbpQuotationsChanged>(),
        Vuz::messageTypeId<EvtPortfoliosListChanged>(),            Vuz::messageTypeId<EvtPortfolioContentChanged>(),
        Vuz::messageTypeId<EvtSetsListChanged>(),                  Vuz::messageTypeId<EvtSetContentChanged>(),
        Vuz::messageTypeId<EvtSubfiltersListChanged>(),            Vuz::messageTypeId<EvtSubfilterContentChanged>()};
    EXPECT_EQ(expected, Vuz::Engine::instance()->subscriptionsOf("QuotationTab"));

    const std::vector<QString> visible = {"&Indeksy", "&Akcje", "&NewConnect", "&Kontrakty", "&ETF",
                                          QString::fromUtf8("&Świat"), "&Waluty", "&Portfele", "K&oszyki"};
    EXPECT_EQ(visible, marketTabTexts(*_Window->quotationsTabWidget));
    // The fund pages left the tab bar but live on with their tables.
    QTabWidget& tabs = *_Window->quotationsTabWidget;
    for (QWidget* page : {_Window->quotationsInvestmentFundsTab, _Window->quotationsPensionFundsTab}) {
        EXPECT_EQ(-1, tabs.indexOf(page));
        EXPECT_EQ(page, tabs.findChild<QWidget*>(page->objectName()));
    }
    EXPECT_EQ(0, _Window->investmentRealEstateFundsTableWidget->horizontalHeader()->sortIndicatorSection());
    EXPECT_EQ(1, _Window->allIntQuotesTableWidget->horizontalHeader()->sortIndicatorSection());
    EXPECT_EQ(Qt::AscendingOrder, _Window->allIntQuotesTableWidget->horizontalHeader()->sortIndicatorOrder());
    EXPECT_EQ(1, _Window->newConnectIntQuotesTableWidget->horizontalHeader()->sortIndicatorSection());
}

TEST_F(QuotationTabTest, RefreshControlsFollowTheStoredModeAndPeriod)
{
    struct Case {
        const char* mode;
        const char* seconds;
        QString field;
        std::string stored;
        bool periodShown;
    };
    const Case cases[] = {
        {"automatically", "90", "1", "60", true},   {"automatically", "30", "1", "60", true},
        {"automatically", "900", "15", "900", true}, {"automatically", "0", "1", "60", true},
        {"manually", "600", "1", "600", false},
    };
    for (const Case& c : cases) {
        _Options->set("refresh_quotation", c.mode);
        _Options->set("data_refresh_time", c.seconds);
        open();
        // isHidden: the window itself is not shown.
        EXPECT_EQ(!c.periodShown, _Window->refreshEveryWidget->isHidden()) << c.mode << " " << c.seconds;
        EXPECT_EQ(c.periodShown, _Window->refreshQuotationWidget->isHidden()) << c.mode << " " << c.seconds;
        EXPECT_EQ(c.field, _Window->refreshEveryLineEdit->text()) << c.mode << " " << c.seconds;
        EXPECT_EQ(c.stored, _Options->get<std::string>("data_refresh_time")) << c.mode << " " << c.seconds;
        ApplicationOptions reread(_Dir.path() + "/data/settings.dat");
        reread.load();
        if (c.periodShown)
            EXPECT_EQ(c.stored, reread.get<std::string>("data_refresh_time")) << "saved, not only set";
        _Window.reset();
    }
}

TEST_F(QuotationTabTest, UnreadableRefreshOptionsAreLoggedAndLeaveTheManualRefresh)
{
    struct Case {
        const char* mode; // null: missing
        const char* seconds;
    };
    for (const Case c : {Case{nullptr, "60"}, Case{"automatically", "abc"}, Case{"automatically", "99999999999"}}) {
        TempDir folder;
        createSettingsFile(folder.path());
        _Options = std::make_shared<ApplicationOptions>(folder.path() + "/data/settings.dat");
        if (c.mode)
            _Options->set("refresh_quotation", c.mode);
        _Options->set("data_refresh_time", c.seconds);
        LogFileCapture log;
        open();
        EXPECT_TRUE(_Window->refreshEveryWidget->isHidden());
        EXPECT_FALSE(_Window->refreshQuotationWidget->isHidden());
        bool logged = false;
        for (const std::string& line : log.lines())
            logged = logged || line.find("QuotationTab::initialize()") != std::string::npos;
        EXPECT_TRUE(logged) << (c.mode ? c.mode : "missing") << " " << c.seconds;
        // The window's own initialisation went on after the page's.
        EXPECT_TRUE(_Window->hasHandler(Vuz::messageTypeId<EvtShowMessage>()));
        EXPECT_EQ(9, _Window->quotationsTabWidget->count()) << "the page's set-up went on";
        _Window.reset();
    }
}

TEST_F(QuotationTabTest, PeriodEditStoresWholeMinutesOfAtLeastOne)
{
    struct Case {
        QString typed;
        QString field;    // afterwards
        std::string stored; // data_refresh_time afterwards
        bool box;
    };
    const Case cases[] = {
        {"0", "1", "60", true},
        {"-5", "1", "60", true},
        {"15", "15", "900", false},
        {"abc", "abc", "300", false},
        {"", "", "300", false},
        {"2.5", "2.5", "300", false},
        {"35791394", "35791394", "2147483640", false},
        // Its seconds overflow the option's integer.
        {"35791395", "35791395", "300", false},
    };
    _Options->set("refresh_quotation", "automatically");
    open();
    for (const Case& c : cases) {
        _Options->set("data_refresh_time", "300");
        ScopedMessageBoxRecorder boxes;
        _Window->refreshEveryLineEdit->setText(c.typed);
        _Tab->refreshEveryChanged();
        EXPECT_EQ(c.field, _Window->refreshEveryLineEdit->text()) << c.typed.toStdString();
        EXPECT_EQ(c.stored, _Options->get<std::string>("data_refresh_time")) << c.typed.toStdString();
        ASSERT_EQ(c.box ? 1u : 0u, boxes->boxes().size()) << c.typed.toStdString();
        if (c.box) {
            EXPECT_EQ("Dazorez", boxes->boxes()[0].title);
            EXPECT_EQ("minimalny czas odświeżania to 1 min.", boxes->boxes()[0].text);
            EXPECT_EQ(SystemMessageBoxContent::Buttons::Ok, boxes->boxes()[0].buttons);
            EXPECT_EQ(SystemMessageBoxContent::Icon::Information, boxes->boxes()[0].icon);
        }
    }
    ApplicationOptions reread(_Dir.path() + "/data/settings.dat");
    reread.load();
    EXPECT_EQ("2147483640", reread.get<std::string>("data_refresh_time")) << "saved, not only set";
}

TEST_F(QuotationTabTest, SettingsButtonOpensTheDownloadPage)
{
    open();
    _Window->turnOnOffAutoupdatePushButton->click();
    EXPECT_EQ(std::vector<std::string>{"showSettingsDialog 3"}, _Window->calls);
}

TEST_F(QuotationTabTest, ManualRefreshAsksForTheKindsOfTheCurrentTab)
{
    const std::pair<QString, int> cases[] = {
        {"&Indeksy", 1}, {"&Akcje", 2},  {"&NewConnect", 4}, {"&Kontrakty", 8}, {QString::fromUtf8("&Świat"), 16},
        {"&ETF", 32},    {"&Waluty", 64}, {"K&oszyki", 39},   {"&Portfele", 38},
    };
    openWithStubRefresh(StubRefreshThread::Mode::EndsAtOnce);
    _Window->refreshSelectedTabRadioButton->setChecked(true);
    for (const auto& c : cases) {
        showTab(c.first);
        _Window->refreshQuotationsPushButton->click();
        ASSERT_NE(nullptr, _LastThread);
        EXPECT_EQ(c.second, _LastThread->quotationKinds()) << c.first.toStdString();
        EXPECT_EQ(QThread::LowPriority, _LastThread->priority()) << c.first.toStdString();
    }
    _Window->refreshAllTabsRadioButton->setChecked(true);
    _Window->refreshQuotationsPushButton->click();
    EXPECT_EQ(65535, _LastThread->quotationKinds());
}

TEST_F(QuotationTabTest, CancelStopsTheRunningRefreshAndTheNextRefreshDeletesItOnceEnded)
{
    openWithStubRefresh(StubRefreshThread::Mode::RunsUntilStopped);
    // Nothing runs yet: cancelling does nothing.
    _Tab->terminateRefresh();
    EXPECT_EQ(nullptr, _Tab->refreshThread());

    _Tab->refreshQuotation();
    QPointer<RefreshQuotationThread> first = _Tab->refreshThread();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isRunning());
    _Tab->terminateRefresh();
    EXPECT_TRUE(first->isInterruptionRequested());
    ASSERT_TRUE(first->wait(5000)) << "the thread honours the stop request";
    EXPECT_EQ(first.data(), _Tab->refreshThread()) << "kept until the next refresh";

    _Tab->refreshQuotation();
    EXPECT_FALSE(first) << "the ended thread was deleted by the next refresh";
    QPointer<RefreshQuotationThread> second = _Tab->refreshThread();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isRunning());
    // A new refresh while one runs stops the old one first.
    _Tab->refreshQuotation();
    EXPECT_FALSE(second);
    EXPECT_TRUE(_Tab->refreshThread()->isRunning());
}

TEST_F(QuotationTabTest, AThreadThatDoesNotStopInTimeIsDeletedOnlyAfterItEnds)
{
    openWithStubRefresh(StubRefreshThread::Mode::IgnoresStop);
    _Tab->refreshQuotation();
    QPointer<StubRefreshThread> stubborn = _LastThread;
    _Tab->refreshQuotation();
    ASSERT_TRUE(stubborn) << "still running: not deleted";
    EXPECT_TRUE(stubborn->isRunning());
    EXPECT_NE(stubborn.data(), _Tab->refreshThread());
    stubborn->release = true;
    ASSERT_TRUE(stubborn->wait(5000));
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(stubborn) << "deleted once ended";
    _LastThread->release = true;
}

TEST_F(QuotationTabTest, TabChangeShowsTheTimeAndFilterOfTheNewTabAndRemembersIt)
{
    open();
    struct Case {
        QString tab;
        bool time;
        bool filter;
        const char* page;
    };
    const Case cases[] = {
        {"&Akcje", true, true, "allSharesTab"},           {"&ETF", false, false, "quotationsEtfTab"},
        {"&Indeksy", true, true, "indicesTab"},           {"&Kontrakty", false, true, "quotationsFuturesTab"},
        {"&NewConnect", true, true, "newConnectTab"},     {"&Waluty", false, false, "avgExchageRateTab"},
        {"&Portfele", true, true, "portfolioTab"},        {QString::fromUtf8("&Świat"), false, true, "quotationsWorldTab"},
        {"K&oszyki", true, true, "setsListTab"},
    };
    for (const Case& c : cases) {
        _Window->quickSearchTextLineEdit->setText("abc");
        showTab(c.tab);
        EXPECT_EQ(QString(), _Window->quickSearchTextLineEdit->text()) << c.tab.toStdString();
        EXPECT_EQ(!c.time, _Window->lastUpdateLabel->isHidden()) << c.tab.toStdString();
        EXPECT_EQ(!c.time, _Window->refreshTimeLabel->isHidden()) << c.tab.toStdString();
        EXPECT_EQ(!c.filter, _Window->quickSearchGroupBox->isHidden()) << c.tab.toStdString();
        EXPECT_EQ(c.page, Workspace::instance()->getParam<std::string>("quote_selected_tab")) << c.tab.toStdString();
    }
}

TEST_F(QuotationTabTest, SavedTabIsCurrentAfterInitialisationUnlessItIsOutOfTheTabBar)
{
    const std::pair<const char*, QString> cases[] = {
        {"newConnectTab", "&NewConnect"}, {"setsListTab", "K&oszyki"},
        {"quotationsPensionFundsTab", "&Indeksy"}, {"quotationsInvestmentFundsTab", "&Indeksy"},
        {"noSuchTab", "&Indeksy"},
    };
    for (const auto& c : cases) {
        Workspace::instance()->setParam("quote_selected_tab", c.first);
        open();
        QTabWidget& tabs = *_Window->quotationsTabWidget;
        EXPECT_EQ(c.second, tabs.tabText(tabs.currentIndex())) << c.first;
        _Window.reset();
    }
}

TEST_F(QuotationTabTest, TypingOutsideTheFieldMovesTheKeyIntoIt)
{
    open();
    _Window->show();
    QApplication::setActiveWindow(_Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(_Window.get()));
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool moves;
    };
    const Case cases[] = {
        {Qt::Key_K, Qt::NoModifier, "k", true},
        {Qt::Key_K, Qt::ShiftModifier, "K", true},
        {Qt::Key_Shift, Qt::ShiftModifier, "", false},
        {Qt::Key_K, Qt::ControlModifier, "k", false},
        {Qt::Key_K, Qt::AltModifier, "k", false},
        {Qt::Key_K, Qt::MetaModifier, "k", false},
        {Qt::Key_5, Qt::KeypadModifier, "5", false},
    };
    for (const Case& c : cases) {
        _Window->quickSearchTextLineEdit->clear();
        _Window->refreshEveryLineEdit->setFocus();
        ASSERT_TRUE(_Window->refreshEveryLineEdit->hasFocus());
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QCoreApplication::sendEvent(_Tab, &press);
        EXPECT_EQ(c.moves, _Window->quickSearchTextLineEdit->hasFocus()) << c.text.toStdString();
        EXPECT_EQ(c.moves ? c.text : QString(), _Window->quickSearchTextLineEdit->text()) << c.text.toStdString();
    }
}

TEST(QuotationSubTabGroups, FirstBuiltInGroupsThenEveryOwnGroupInListOrder)
{
    auto rows = std::make_shared<DataTable>();
    for (const auto& group : std::vector<std::pair<std::string, std::string>>{
             {"#b", "Bossa"}, {"user7", "Emerytura"}, {"#d", "Domyślny"}, {"#f", "Futures"}, {"user3", "Łódź"},
             {"#z", "Zapas"}, {"user9", "Złoto"}}) {
        DataRow& row = *rows->addRow();
        row["name"] = group.first;
        row["display_name"] = group.second;
    }
    using Groups = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ((Groups{{"#b", "Bossa"}, {"#d", "Domyślny"}, {"#f", "Futures"}, {"user7", "Emerytura"},
                      {"user3", "Łódź"}, {"user9", "Złoto"}}),
              groupsWithSubTabs(rows, 3));
    EXPECT_EQ((Groups{{"#b", "Bossa"}, {"#d", "Domyślny"}, {"user7", "Emerytura"}, {"user3", "Łódź"},
                      {"user9", "Złoto"}}),
              groupsWithSubTabs(rows, 2));
    EXPECT_EQ(Groups{}, groupsWithSubTabs(std::make_shared<DataTable>(), 3));
}

} // namespace Dazorez::Testing
