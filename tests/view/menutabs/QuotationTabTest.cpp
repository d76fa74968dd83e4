#include "../MainWindowTestSupport.h"

#include "model/PortfolioOperation.h"
#include "model/Workspace.h"
#include "network/DownloadThreads.h"
#include "utilities/ApplicationStatus.h"
#include "view/dialogs/DownloadDialog.h"
#include "view/menutabs/InformationTab.h"
#include "view/menutabs/QuotationTab.h"
#include "view/menutabs/QuotationTableView.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

#include "../charts/ChartDatabase.h"
#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"
#include "support/XmlAttributes.h"
#include "../support/Screenshot.h"
#include "view/menutabs/QuotationTableMenus.h"

#include <QApplication>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <map>
#include <set>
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
    // The priority the thread ran with.
    std::atomic<int> ranWith{-1};
    // Set when the thread ended on a stop request (a finished thread no longer reports the request).
    std::atomic<bool> stoppedOnRequest{false};

protected:
    void run() override
    {
        ranWith = priority();
        while (_Mode == Mode::RunsUntilStopped && !isInterruptionRequested())
            msleep(2);
        if (_Mode == Mode::RunsUntilStopped)
            stoppedOnRequest = true;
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
    deliverQueuedInWhole();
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
        ASSERT_TRUE(_LastThread->wait(30000));
        EXPECT_EQ(QThread::LowPriority, _LastThread->ranWith) << c.first.toStdString();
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
    ASSERT_TRUE(first->wait(30000)) << "the thread honours the stop request";
    EXPECT_TRUE(static_cast<StubRefreshThread*>(first.data())->stoppedOnRequest);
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

TEST_F(QuotationTabTest, TheDownloadDialogsStopButtonStopsTheRunningRefresh)
{
    openWithStubRefresh(StubRefreshThread::Mode::RunsUntilStopped);
    _Tab->refreshQuotation();
    _Tab->refreshQuotation();
    QPointer<RefreshQuotationThread> running = _Tab->refreshThread();
    ASSERT_TRUE(running && running->isRunning());
    _Window->getDownloadDialog()->cancelPushButton->click();
    EXPECT_FALSE(_Window->getDownloadDialog()->isVisible());
    ASSERT_TRUE(running->wait(30000));
    EXPECT_TRUE(static_cast<StubRefreshThread*>(running.data())->stoppedOnRequest);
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
    ASSERT_TRUE(stubborn->wait(30000));
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(stubborn) << "deleted once ended";
    _LastThread->release = true;
}

TEST_F(QuotationTabTest, ALateEndOfAStoppedRefreshLeavesTheNextRefreshsDialogShown)
{
    openWithStubRefresh(StubRefreshThread::Mode::IgnoresStop);
    _Tab->refreshQuotation();
    QPointer<StubRefreshThread> stubborn = _LastThread;
    _Tab->refreshQuotation();
    StubRefreshThread* current = _LastThread;
    ASSERT_NE(stubborn.data(), current);
    ASSERT_TRUE(_Window->getDownloadDialog()->isVisible());

    stubborn->release = true;
    ASSERT_TRUE(stubborn->wait(30000));
    QTest::qWait(20);
    EXPECT_TRUE(_Window->getDownloadDialog()->isVisible()) << "the old thread's end belongs to no shown refresh";

    current->release = true;
    ASSERT_TRUE(current->wait(30000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !_Window->getDownloadDialog()->isVisible(); }, 20000))
        << "the current refresh's end hides its dialog";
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


// The page over a database holding a few instruments of every kind on the page, a set, a
// portfolio and a share subfilter holding some of them.
class QuotationTabContentTest : public QuotationTabTest
{
protected:
    void SetUp() override
    {
        QuotationTabTest::SetUp();
        QuotationDataServer& db = test::chartDatabase();
        // The instruments are stored once per test program; each test gets their quotations, its
        // set, holdings and subfilter anew, since other tests of the program empty the quotation
        // tables of the database they share.
        static const std::map<std::string, std::string> ids = [&db] {
            auto& data = test::chartQuotations();
            std::map<std::string, std::string> made;
            made["alfa"] = data.addInstrument("shrs", "QTT Alfa", "QTTA");
            made["gamma"] = data.addInstrument("shrs", "QTT Gamma", "QTTG");
            made["beta"] = data.addInstrument("ncon", "QTT Beta", "QTTB");
            made["index"] = data.addInstrument("inds", "QTT Indeks");
            made["etf"] = data.addInstrument("etf", "QTT Fundusz");
            data.addInstrument("futr", "QTT FW20");
            // One pension fund and one equity fund with their valuations.
            db.query(__LINE__, "INSERT INTO pension_funds( name ) VALUES( 'QTT OFE' );");
            db.query(__LINE__, "INSERT INTO pension_funds_intraday_quotations( idFund, current_price, percentage_change_1d, "
                               "percentage_change_7d, percentage_change_1m, percentage_change_3m, percentage_change_12m, "
                               "percentage_change_beginning, date ) SELECT id, 30.5, 0.1, 0.2, 0.3, 0.4, 0.5, 150, '2026-12-08' "
                               "FROM pension_funds WHERE name = 'QTT OFE';");
            db.query(__LINE__, "INSERT INTO investment_funds( name, type, db_id ) VALUES( 'QTT Akcji', 'shares', 'QTT1' );");
            db.query(__LINE__, "INSERT INTO investment_funds_intraday_quotations( idFund, current_price, percentage_change_1d, "
                               "percentage_change_7d, percentage_change_1m, percentage_change_3m, percentage_change_12m, "
                               "percentage_change_24m, date ) SELECT id, 120.5, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, '2026-12-08' "
                               "FROM investment_funds WHERE name = 'QTT Akcji';");
            return made;
        }();
        auto& data = test::chartQuotations();
        data.setIntraday("shrs", ids.at("alfa"), "2026-12-08", 10, 11, 9, 10.5);
        data.setIntraday("shrs", ids.at("gamma"), "2026-12-08", 20, 21, 19, 20.5);
        data.setIntraday("ncon", ids.at("beta"), "2026-12-08", 5, 6, 4, 5.5);
        data.setIntraday("inds", ids.at("index"), "2026-12-08", 2500, 2510, 2490, 2505);
        data.setIntraday("etf", ids.at("etf"), "2026-12-08", 50, 51, 49, 50.5);
        // The tables need the change of every quotation.
        db.query(__LINE__, "UPDATE indices_intraday_quotations SET net_change = 5, percentage_change = 0.2 WHERE idIndex = ?;",
                 {ids.at("index")});
        db.query(__LINE__, "UPDATE etf_intraday_quotations SET net_change = 0.5, percentage_change = 1 WHERE idEtf = ?;",
                 {ids.at("etf")});
        for (const auto& row : std::vector<std::pair<const char*, std::string>>{
                 {"shares_intraday_quotations", "alfa"}, {"shares_intraday_quotations", "gamma"},
                 {"newconnect_intraday_quotations", "beta"}})
            db.query(__LINE__,
                     std::string("UPDATE ") + row.first + " SET net_change = 0.5, percentage_change = 5, turnover = 10500 WHERE "
                         + (std::string(row.first) == "shares_intraday_quotations" ? "idShare" : "idNCShare") + " = ?;",
                     {ids.at(row.second)});
        db.query(__LINE__, "UPDATE shares_intraday_quotations SET percentage_change = -2.38 WHERE idShare = ?;",
                 {ids.at("gamma")});
        const std::string alfa = ids.at("alfa");
        const std::string beta = ids.at("beta");
        const std::string etf = ids.at("etf");

        _Set = db.createSet("Koszyk testowy");
        for (const auto& i : std::vector<std::vector<std::string>>{{"QTT Alfa", "QTTA", "shrs"}, {"QTT Beta", "QTTB", "ncon"},
                                                                   {"QTT Indeks", "", "inds"}, {"QTT Fundusz", "", "etf"},
                                                                   {"QTT FW20", "", "futr"}})
            db.addToSet(_Set, i[0], i[1], i[2], false);
        const std::string portfolio = (*db.query(__LINE__, "SELECT id FROM portfolios WHERE name = '#default';")->row(0))["id"];
        for (const auto& held : std::vector<std::pair<std::string, std::string>>{{alfa, "shrs"}, {beta, "ncon"}, {etf, "etf"}})
            db.query(__LINE__, "INSERT INTO shares_in_portfolios( idPortfolio, idShare, amount, source ) VALUES( ?, ?, 10, ? );",
                     {portfolio, held.first, held.second});
        for (const char* source : {"shrs", "ncon"}) {
            DataRow subfilter;
            subfilter["name"] = "QTT filtr";
            subfilter["source"] = source;
            db.storeSubfilterListEntry(subfilter);
        }
        db.storeSubfilterMember(xmlAttributes({{"subf_name", "QTT filtr"}, {"source", "shrs"}, {"name", "QTT Alfa"}}));
    }

    void TearDown() override
    {
        QuotationTabTest::TearDown();
        QuotationDataServer& db = test::chartDatabase();
        db.deleteSet(_Set);
        db.query(__LINE__, "DELETE FROM shares_in_portfolios;");
        db.deleteSubfilter("QTT filtr", "shrs");
        db.deleteSubfilter("QTT filtr", "ncon");
    }

    // The window with the quotations page shown: a page not yet shown puts its refills off.
    void open()
    {
        QuotationTabTest::open();
        _Window->optionsTabWidget->setCurrentWidget(_Tab);
        _Window->show();
        ASSERT_TRUE(_Tab->isVisible());
    }

    void openWithSubTabs()
    {
        open();
        deliverToTab(std::make_shared<EvtPortfoliosListChanged>());
        deliverToTab(std::make_shared<EvtSetsListChanged>());
        deliverToTab(std::make_shared<EvtSubfiltersListChanged>());
    }

    // The tables a test looks at, by a short name.
    std::map<std::string, QTableWidget*> observed()
    {
        return {{"shares", _Window->allIntQuotesTableWidget},
                {"newconnect", _Window->newConnectIntQuotesTableWidget},
                {"indices", _Window->indicesIntQuotesTableWidget},
                {"etf", _Window->etfIntQuotesTableWidget},
                {"subfilter", QuotationTab::tableOfPage(_Tab->subfilterTabs().at({"QTT filtr", "shrs"}))},
                {"portfolio", QuotationTab::tableOfPage(_Tab->portfolioTabs().at("#default"))},
                {"set", QuotationTab::tableOfPage(_Tab->setTabs().at(_Set))},
                {"pension funds", _Window->pensionFundsQuotesTableWidget},
                {"equity funds", _Window->investmentSharesFundsTableWidget}};
    }

    std::string _Set;
};

TEST_F(QuotationTabContentTest, EachEventRefillsItsOwnTables)
{
    openWithSubTabs();
    using Names = std::set<std::string>;
    const std::vector<std::pair<Vuz::MessagePtr, Names>> cases = {
        {std::make_shared<EvtShareQuotationsChanged>(), {"shares", "subfilter", "portfolio", "set"}},
        {std::make_shared<EvtNcShareQuotationsChanged>(), {"newconnect", "portfolio", "set"}},
        {std::make_shared<EvtIndicesQuotationsChanged>(), {"indices", "set"}},
        {std::make_shared<EvtEtfQuotationsChanged>(), {"etf", "portfolio", "set"}},
        {std::make_shared<EvtFuturesQuotationsChanged>(), {}},
        {std::make_shared<EvtWorldIndicesQuotationsChanged>(), {}},
        // The fund pages are out of the tab bar, but filled all the same.
        {std::make_shared<EvtPensionFundsQuotationsChanged>(), {"pension funds"}},
        {std::make_shared<EvtInvestmentFundsQuotationsChanged>(), {"equity funds"}},
        {std::make_shared<EvtSetContentChanged>(_Set), {"set"}},
        {std::make_shared<EvtSetContentChanged>("user-none"), {}},
        {std::make_shared<EvtPortfolioContentChanged>("#qtt_none"), {}},
        {std::make_shared<EvtSubfilterContentChanged>("QTT filtr", "shrs"), {"subfilter"}},
        {std::make_shared<EvtSubfilterContentChanged>("QTT filtr", "ncon"), {}},
    };
    for (const auto& c : cases) {
        for (const auto& table : observed())
            table.second->setRowCount(0);
        deliverToTab(c.first);
        Names filled;
        for (const auto& table : observed())
            if (table.second->rowCount() > 0)
                filled.insert(table.first);
        EXPECT_EQ(c.second, filled) << c.first->getTypeName();
    }
    // A set lists all its kinds.
    deliverToTab(std::make_shared<EvtSetContentChanged>(_Set));
    EXPECT_EQ(5, observed()["set"]->rowCount());
}

TEST_F(QuotationTabContentTest, RefillsBeforeThePageIsFirstShownWaitForItsShowing)
{
    // The program starts on another page: the quotation events of its start-up leave the tables
    // empty until the page is first shown, which fills each from the database as it then stands.
    test::PolishLocale polish;
    QuotationTabTest::open();
    deliverToTab(std::make_shared<EvtPortfoliosListChanged>());
    deliverToTab(std::make_shared<EvtSetsListChanged>());
    deliverToTab(std::make_shared<EvtSubfiltersListChanged>());
    for (const Vuz::MessagePtr& event : std::vector<Vuz::MessagePtr>{
             std::make_shared<EvtShareQuotationsChanged>(), std::make_shared<EvtShareQuotationsChanged>(),
             std::make_shared<EvtNcShareQuotationsChanged>(), std::make_shared<EvtEtfQuotationsChanged>(),
             std::make_shared<EvtPensionFundsQuotationsChanged>()})
        deliverToTab(event);
    for (const char* table : {"shares", "newconnect", "etf", "portfolio", "pension funds"})
        EXPECT_EQ(0, observed()[table]->rowCount()) << table << " filled before the page was shown";
    test::chartDatabase().query(__LINE__, "UPDATE shares_intraday_quotations SET current_price = 12.75 WHERE idShare = "
                                          "(SELECT id FROM shares WHERE name = 'QTT Alfa');");

    _Window->optionsTabWidget->setCurrentWidget(_Tab);
    _Window->show();
    const auto names = [](const QTableWidget& table) {
        std::set<std::string> shown;
        for (int r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < table.columnCount(); ++c)
                if (table.item(r, c) && table.item(r, c)->text().startsWith("QTT "))
                    shown.insert(table.item(r, c)->text().toStdString());
        return shown;
    };
    EXPECT_EQ((std::set<std::string>{"QTT Alfa", "QTT Gamma"}), names(*observed()["shares"]));
    EXPECT_EQ(std::set<std::string>{"QTT Beta"}, names(*observed()["newconnect"]));
    EXPECT_EQ(std::set<std::string>{"QTT Fundusz"}, names(*observed()["etf"]));
    EXPECT_EQ((std::set<std::string>{"QTT Alfa", "QTT Beta", "QTT Fundusz"}), names(*observed()["portfolio"]));
    EXPECT_EQ(std::set<std::string>{"QTT OFE"}, names(*observed()["pension funds"]));
    // The price stored after the events is the one shown.
    bool alfaAtNewPrice = false;
    const QTableWidget& shares = *observed()["shares"];
    for (int r = 0; r < shares.rowCount(); ++r)
        for (int c = 0; c < shares.columnCount(); ++c)
            if (shares.item(r, c) && shares.item(r, c)->text() == "12,75")
                alfaAtNewPrice = true;
    EXPECT_TRUE(alfaAtNewPrice);
    // Nothing put off is refilled again, and once shown the page follows its events at once,
    // also while another page is in front of it.
    for (const auto& table : observed())
        table.second->setRowCount(0);
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsWelcomeTab);
    _Window->optionsTabWidget->setCurrentWidget(_Tab);
    EXPECT_EQ(0, observed()["shares"]->rowCount()) << "a second showing refills nothing";
    _Window->optionsTabWidget->setCurrentWidget(_Window->optionsWelcomeTab);
    ASSERT_FALSE(_Tab->isVisible());
    deliverToTab(std::make_shared<EvtIndicesQuotationsChanged>());
    EXPECT_EQ(std::set<std::string>{"QTT Indeks"}, names(*observed()["indices"]));
}

// Two portfolios of the test's own, bought into through the portfolio's operations, with their
// sub-tabs open; they go with the test even when a check fails.
class QuotationTabPortfolioTest : public QuotationTabContentTest
{
protected:
    void SetUp() override
    {
        QuotationTabContentTest::SetUp();
        // The summary values the positions at the program's commission and tax, which the
        // program's settings always hold once loaded.
        const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
        for (const auto& option : {std::make_pair("commission", "0.39"), std::make_pair("min_commission", "5"),
                                   std::make_pair("tax", "19")})
            if (options->textOrEmpty(option.first).empty())
                options->set(option.first, option.second);
        for (const char* displayName : {"Portfel zdarzeń", "Portfel drugi"}) {
            _Portfolios.push_back(test::chartDatabase().addPortfolio(displayName, ""));
            ASSERT_FALSE(_Portfolios.back().empty());
        }
    }
    void TearDown() override
    {
        QuotationTabContentTest::TearDown();
        for (const std::string& portfolio : _Portfolios)
            if (!portfolio.empty())
                test::chartDatabase().removePortfolio(portfolio);
    }

    void buy(const std::string& portfolio, const std::string& name, const std::string& ticker, const std::string& source)
    {
        test::chartDatabase().addPortfolioOperation(
            std::make_shared<PortfolioOperation>(PortfolioOperation::Buy, portfolio, name, ticker, 12.5f, 10, 5.0f, "",
                                                 boost::gregorian::date(2026, 12, 1), source),
            false);
    }

    // The instrument name of each row, in the table's order.
    static std::vector<std::string> names(const QTableWidget& table)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < table.rowCount(); ++row)
            texts.push_back(table.item(row, 1) ? table.item(row, 1)->text().toStdString() : std::string());
        return texts;
    }

    std::vector<std::string> _Portfolios;
};

TEST_F(QuotationTabPortfolioTest, ItsContentEventRefillsOnlyItsOwnSubTab)
{
    ScopedMessageBoxRecorder boxes;
    const std::string own = _Portfolios.at(0);
    const std::string other = _Portfolios.at(1);
    buy(own, "QTT Alfa", "QTTA", "shrs");
    buy(own, "QTT Beta", "QTTB", "ncon");
    buy(other, "QTT Gamma", "QTTG", "shrs");
    ASSERT_TRUE(boxes->boxes().empty()) << boxes->boxes().front().text;
    openWithSubTabs();
    const std::map<std::string, QuotationTableView*> tables = {
        {own, QuotationTab::tableOfPage(_Tab->portfolioTabs().at(own))},
        {other, QuotationTab::tableOfPage(_Tab->portfolioTabs().at(other))},
    };

    using Names = std::vector<std::string>;
    const std::vector<std::pair<std::string, std::map<std::string, Names>>> cases = {
        {own, {{own, {"QTT Alfa", "QTT Beta"}}, {other, {}}}},
        {other, {{own, {}}, {other, {"QTT Gamma"}}}},
    };
    for (const auto& c : cases) {
        for (const auto& table : tables)
            table.second->setRowCount(0);
        deliverToTab(std::make_shared<EvtPortfolioContentChanged>(c.first));
        for (const auto& table : tables)
            EXPECT_EQ(c.second.at(table.first), names(*table.second)) << "event of " << c.first << ", table of " << table.first;
    }
}

TEST_F(QuotationTabContentTest, SubTabsFollowTheListsOfPortfoliosSetsAndShareSubfilters)
{
    QuotationDataServer& db = test::chartDatabase();
    db.addPortfolio("Zeta wbudowany", "#qtt_z");
    db.addPortfolio("Alfa wbudowany", "#qtt_a");
    const std::string pension = db.addPortfolio("Emerytura", "");
    const std::string lodz = db.addPortfolio("Łódzki", "");
    db.query(__LINE__, "INSERT INTO shares_set( name, display_name, owner ) VALUES( '#qtt_extra', 'Awaryjny', -1 );");
    openWithSubTabs();

    EXPECT_EQ((std::vector<QString>{"Alfa wbudowany", "Bossa - Akcje", "Domyślny", "Emerytura", QString::fromUtf8("Łódzki")}),
              marketTabTexts(*_Window->quotationPortfoliosTabWidget));
    // Built-in sets first.
    EXPECT_EQ((std::vector<QString>{"Awaryjny", "Obserwowane", "Koszyk testowy"}),
              marketTabTexts(*_Window->quotationSetsTabWidget));
    EXPECT_EQ((std::vector<QString>{"Wszystkie", "QTT filtr"}), marketTabTexts(*_Window->quotationSharesTabWidget));
    EXPECT_EQ(QString::fromUtf8("quotationPortfolioTabŁódzki"), _Tab->portfolioTabs().at(lodz)->objectName());
    EXPECT_EQ("quotationSetTabObserwowane", _Tab->setTabs().at("#watch")->objectName());
    EXPECT_EQ("quotationSubfiltersTabQTT filtrshrs", _Tab->subfilterTabs().at({"QTT filtr", "shrs"})->objectName());
    EXPECT_EQ(0u, _Tab->subfilterTabs().count({"QTT filtr", "ncon"}));

    QuotationTableView* table = QuotationTab::tableOfPage(_Tab->portfolioTabs().at(pension));
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(1, table->horizontalHeader()->sortIndicatorSection());
    EXPECT_EQ(Qt::AscendingOrder, table->horizontalHeader()->sortIndicatorOrder());
    EXPECT_TRUE(table->verticalHeader()->isHidden());
    EXPECT_TRUE(table->isSortingEnabled());
    EXPECT_EQ(QAbstractItemView::SelectRows, table->selectionBehavior());
    EXPECT_EQ(QAbstractItemView::SingleSelection, table->selectionMode());

    // A new display name only retitles: the page and its rows stay.
    deliverToTab(std::make_shared<EvtShareQuotationsChanged>());
    QWidget* page = _Tab->portfolioTabs().at("#default");
    const int rows = QuotationTab::tableOfPage(page)->rowCount();
    ASSERT_EQ(3, rows);
    db.renamePortfolio("Domyślny", "Główny");
    deliverToTab(std::make_shared<EvtPortfoliosListChanged>());
    EXPECT_EQ(page, _Tab->portfolioTabs().at("#default"));
    EXPECT_EQ(QString::fromUtf8("Główny"), _Window->quotationPortfoliosTabWidget->tabText(2));
    EXPECT_EQ(rows, QuotationTab::tableOfPage(page)->rowCount());

    // Vanished groups lose their sub-tabs.
    db.removePortfolio(pension);
    db.deleteSubfilter("QTT filtr", "shrs");
    deliverToTab(std::make_shared<EvtPortfoliosListChanged>());
    deliverToTab(std::make_shared<EvtSubfiltersListChanged>());
    EXPECT_EQ((std::vector<QString>{"Alfa wbudowany", "Bossa - Akcje", QString::fromUtf8("Główny"), QString::fromUtf8("Łódzki")}),
              marketTabTexts(*_Window->quotationPortfoliosTabWidget));
    EXPECT_EQ(0u, _Tab->portfolioTabs().count(pension));
    EXPECT_EQ(std::vector<QString>{"Wszystkie"}, marketTabTexts(*_Window->quotationSharesTabWidget));

    db.renamePortfolio("Główny", "Domyślny");
    db.removePortfolio(lodz);
    for (const char* name : {"#qtt_z", "#qtt_a"})
        db.removePortfolio(name);
    db.query(__LINE__, "DELETE FROM shares_set WHERE name = '#qtt_extra';");
}

TEST_F(QuotationTabContentTest, FilterActsOnTheShownTableAndLeavingATabClearsIt)
{
    openWithSubTabs();
    for (auto event : std::vector<Vuz::MessagePtr>{std::make_shared<EvtShareQuotationsChanged>(),
                                                   std::make_shared<EvtEtfQuotationsChanged>()})
        deliverToTab(event);
    QTableWidget& shares = *_Window->allIntQuotesTableWidget;
    auto shownNames = [](const QTableWidget& table) {
        std::set<std::string> names;
        for (int r = 0; r < table.rowCount(); ++r)
            if (!table.isRowHidden(r))
                for (int c = 0; c < table.columnCount(); ++c)
                    if (table.item(r, c) && table.item(r, c)->text().startsWith("QTT "))
                        names.insert(table.item(r, c)->text().toStdString());
        return names;
    };
    showTab("&Akcje");
    _Window->quickSearchTextLineEdit->setText("qtt g");
    EXPECT_EQ(std::set<std::string>{"QTT Gamma"}, shownNames(shares));

    QSignalSpy edits(_Window->quickSearchTextLineEdit, &QLineEdit::textChanged);
    showTab("&NewConnect");
    EXPECT_EQ((std::set<std::string>{"QTT Alfa", "QTT Gamma"}), shownNames(shares)) << "left: all rows again";
    EXPECT_EQ(QString(), _Window->quickSearchTextLineEdit->text());
    EXPECT_EQ(0, edits.count()) << "emptied without running the filter";

    // The ETF table is not filtered while shown.
    showTab("&ETF");
    _Window->quickSearchTextLineEdit->setText("zzz");
    EXPECT_EQ(std::set<std::string>{"QTT Fundusz"}, shownNames(*_Window->etfIntQuotesTableWidget));

    // Another set's sub-tab keeps the field's text and is not filtered.
    showTab("K&oszyki");
    deliverToTab(std::make_shared<EvtSetContentChanged>(_Set));
    QTabWidget& sets = *_Window->quotationSetsTabWidget;
    sets.setCurrentWidget(_Tab->setTabs().at("#watch"));
    _Window->quickSearchTextLineEdit->setText("qtt a");
    sets.setCurrentWidget(_Tab->setTabs().at(_Set));
    EXPECT_EQ("qtt a", _Window->quickSearchTextLineEdit->text());
    EXPECT_EQ(5u, shownNames(*QuotationTab::tableOfPage(_Tab->setTabs().at(_Set))).size());
    _Window->quickSearchTextLineEdit->setText("qtt f");
    EXPECT_EQ((std::set<std::string>{"QTT FW20", "QTT Fundusz"}),
              shownNames(*QuotationTab::tableOfPage(_Tab->setTabs().at(_Set))));
}

// The keys that move through a table's rows move there, as in any table; typing still starts the
// quick search.
TEST_F(QuotationTabContentTest, MovingKeysStayInTheTableAndTypingGoesToTheQuickSearch)
{
    openWithSubTabs();
    deliverToTab(std::make_shared<EvtShareQuotationsChanged>());
    deliverToTab(std::make_shared<EvtSetContentChanged>(_Set));
    QApplication::setActiveWindow(_Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(_Window.get()));
    QLineEdit& search = *_Window->quickSearchTextLineEdit;
    const std::pair<QString, QTableWidget*> tables[] = {
        {"&Akcje", _Window->allIntQuotesTableWidget},
        {"K&oszyki", QuotationTab::tableOfPage(_Tab->setTabs().at(_Set))},
    };
    for (const auto& shown : tables) {
        SCOPED_TRACE(shown.first.toStdString());
        showTab(shown.first);
        if (shown.first == "K&oszyki")
            _Window->quotationSetsTabWidget->setCurrentWidget(_Tab->setTabs().at(_Set));
        QTableWidget& table = *shown.second;
        const int last = table.rowCount() - 1;
        ASSERT_GE(last, 1);
        search.clear();
        table.setFocus();
        table.setCurrentCell(0, 1);
        struct Step
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int row; // -1: below the first row, at most the last
        };
        const Step steps[] = {
            {Qt::Key_Down, Qt::NoModifier, 1},        {Qt::Key_Home, Qt::ControlModifier, 0},
            {Qt::Key_End, Qt::ControlModifier, last}, {Qt::Key_Up, Qt::NoModifier, last - 1},
            {Qt::Key_Home, Qt::ControlModifier, 0},   {Qt::Key_PageDown, Qt::NoModifier, -1},
        };
        for (const Step& step : steps) {
            QTest::keyClick(&table, step.key, step.modifiers);
            if (step.row < 0) {
                EXPECT_GT(table.currentRow(), 0) << step.key;
                EXPECT_LE(table.currentRow(), last) << step.key;
            } else {
                EXPECT_EQ(step.row, table.currentRow()) << step.key;
            }
            EXPECT_TRUE(table.hasFocus()) << step.key;
            EXPECT_EQ(QString(), search.text()) << step.key;
        }
        QTest::keyClick(&table, Qt::Key_Q);
        EXPECT_TRUE(search.hasFocus());
        EXPECT_EQ("q", search.text());
    }
}

TEST_F(QuotationTabContentTest, PlotIconsOpenTheChartAndInformationOpensTheNewsPage)
{
    openWithSubTabs();
    deliverToTab(std::make_shared<EvtSetContentChanged>(_Set));
    QuotationTableView& table = *QuotationTab::tableOfPage(_Tab->setTabs().at(_Set));
    emit table.plotIconClicked("QTT Alfa", "QTTA", "shrs");
    EXPECT_EQ(std::vector<std::string>{"selectShareListItem QTT Alfa|QTTA|shrs"}, _Window->calls);
    emit table.goToInformationClicked("QTT Alfa", "shrs");
    EXPECT_EQ(static_cast<QWidget*>(_Window->optionsInformationTab), _Window->optionsTabWidget->currentWidget());

    // The market tables of the page's form are wired alike.
    _Window->calls.clear();
    emit _Window->indicesIntQuotesTableWidget->plotIconClicked("QTT Indeks", "", "inds");
    emit _Window->newConnectIntQuotesTableWidget->plotIconClicked("QTT Beta", "QTTB", "ncon");
    emit _Window->futuresIndicesQuotationTableWidget->plotIconClicked("QTT FW20", "", "futr");
    EXPECT_EQ((std::vector<std::string>{"selectShareListItem QTT Indeks||inds", "selectShareListItem QTT Beta|QTTB|ncon",
                                        "selectShareListItem QTT FW20||futr"}),
              _Window->calls);
    _Window->optionsTabWidget->setCurrentWidget(_Tab);
    emit _Window->newConnectIntQuotesTableWidget->goToInformationClicked("QTT Beta", "ncon");
    EXPECT_EQ(static_cast<QWidget*>(_Window->optionsInformationTab), _Window->optionsTabWidget->currentWidget());
}

TEST_F(QuotationTabContentTest, ALiveQuotationRewritesItsRowInEveryTableThatShowsIt)
{
    test::PolishLocale polish;
    openWithSubTabs();
    for (auto event : std::vector<Vuz::MessagePtr>{std::make_shared<EvtShareQuotationsChanged>(),
                                                   std::make_shared<EvtNcShareQuotationsChanged>()})
        deliverToTab(event);
    // The price the table shows for the named instrument.
    auto price = [](QTableWidget* table, const QString& name) {
        int column = -1;
        for (int c = 0; c < table->columnCount(); ++c)
            if (table->horizontalHeaderItem(c) && table->horizontalHeaderItem(c)->text() == "Kurs")
                column = c;
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                if (column >= 0 && table->item(r, c) && table->item(r, c)->text() == name)
                    return table->item(r, column)->text();
        return QString("<none>");
    };
    QuotationDataServer& db = test::chartDatabase();
    db.query(__LINE__, "UPDATE shares_intraday_quotations SET current_price = 11.25, time = '13:00:00' WHERE "
                       "idShare = (SELECT id FROM shares WHERE name = 'QTT Alfa');");
    db.query(__LINE__, "UPDATE newconnect_intraday_quotations SET current_price = 6.75, time = '13:00:00';");
    deliverToTab(std::make_shared<EvtSingleNcShareQuotationChanged>("QTT Beta", "QTTB"));
    for (const auto& table : observed())
        if (table.first == "newconnect" || table.first == "portfolio" || table.first == "set")
            EXPECT_EQ("6,75", price(table.second, "QTT Beta")) << table.first;
    deliverToTab(std::make_shared<EvtSingleShareQuotationChanged>("QTT Alfa", "QTTA"));
    for (const char* shown : {"shares", "subfilter", "portfolio", "set"})
        EXPECT_EQ("11,25", price(observed()[shown], "QTT Alfa")) << shown;
    db.query(__LINE__, "UPDATE shares_intraday_quotations SET current_price = 10.5, time = '12:00:00';");
    db.query(__LINE__, "UPDATE newconnect_intraday_quotations SET current_price = 5.5, time = '12:00:00';");
}

TEST_F(QuotationTabContentTest, RightClickOnASharesRowOpensItsMenuOverThePage)
{
    test::InImagesFolder images;
    test::PolishLocale polish;
    // Today's quotations, so that their colours show.
    test::chartDatabase().query(__LINE__, "UPDATE shares_intraday_quotations SET date = ?;",
                                {QDate::currentDate().toString("yyyy-MM-dd").toStdString()});
    openWithSubTabs();
    deliverToTab(std::make_shared<EvtShareQuotationsChanged>());
    _Window->resize(1200, 800);
    _Window->optionsTabWidget->setCurrentWidget(_Tab);
    showTab("&Akcje");
    _Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(_Window.get()));
    QTableWidget& shares = *_Window->allIntQuotesTableWidget;
    int row = -1;
    for (int r = 0; r < shares.rowCount(); ++r)
        if (shares.item(r, 1) && shares.item(r, 1)->text() == "QTT Gamma")
            row = r;
    ASSERT_GE(row, 0);

    std::vector<QString> firstEntries;
    setQuotationMenuRunner([&](QMenu& menu) {
        firstEntries.push_back(menu.actions().front()->text());
        // Shown for a person to look at: the page with the open menu.
        menu.popup(QCursor::pos());
        QTest::qWait(300);
        const QString folder = QCoreApplication::applicationDirPath() + "/../screenshots";
        QDir().mkpath(folder);
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/quotation_page_row_menu.png");
        menu.close();
    });
    const QPoint at = shares.visualItemRect(shares.item(row, 1)).center();
    QCursor::setPos(shares.viewport()->mapToGlobal(at));
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, shares.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(shares.viewport(), &click);
    setQuotationMenuRunner(nullptr);
    EXPECT_EQ(std::vector<QString>{"Dodaj QTT Gamma do obserwowanych"}, firstEntries);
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
