#include "view/menutabs/AlertsSignalsTab.h"

#include "view/dialogs/AddAlertDialog.h"
#include "view/dialogs/EditAlertDialog.h"
#include "view/menutabs/AlertsTableWidget.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

#include "../AlertsFixture.h"
#include "../support/ModalDialogs.h"
#include "../support/Screenshot.h"

#include "ui_AlertsSignalsPage.h"

#include <QVBoxLayout>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// The page in a window of its own, initialised as the main window does it, shown, with the
// portfolios announced as at start-up.
class AlertsPage : public AlertsTest
{
protected:
    void SetUp() override
    {
        AlertsTest::SetUp();
        _Window = std::make_unique<QWidget>();
        _Tab = new AlertsSignalsTab(_Window.get());
        _Page.setupUi(_Tab);
        _Tab->setPage(&_Page);
        auto* layout = new QVBoxLayout(_Window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(_Tab);
        _Tab->initialize();
        _Window->resize(1280, 800);
        // Shown after the portfolios' announcement, as the window is after the start-up.
        _Server->publishPortfoliosListChanged();
        deliver();
        _Window->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        _Window.reset();
        AlertsTest::TearDown();
    }

    void choosePortfolio(const std::string& name)
    {
        QComboBox& combo = *_Page.alertsCurrentPortfolioComboBox;
        combo.setCurrentIndex(combo.findData(QString::fromStdString(name)));
    }
    QStringList names(AlertsTableWidget& table) const
    {
        QStringList shown;
        for (int r = 0; r < table.rowCount(); ++r)
            shown << table.item(r, 1)->text();
        return shown;
    }
public:
    // Posts the event as the store does and lets the engine and the GUI loop deliver it.
    template <class Event, class... Args>
    void post(Args... args)
    {
        Vuz::Engine::instance()->postEvent(std::make_shared<Event>(args...));
        deliver();
        QCoreApplication::processEvents();
    }

protected:
    // Records what the next modal alert dialog shows (the portfolio, and the instrument with the
    // value when a value was filled in) and closes it.
    template <class Dialog>
    static void whenOpenRecord(std::vector<std::string>& seen)
    {
        whenOpen<Dialog>([&seen](Dialog& dialog) {
            std::string shown = dialog.currentPortfolioComboBox->currentData().toString().toStdString() + "|";
            if (!dialog.alertParam1ValueLineEdit->text().isEmpty())
                shown += dialog.sharesListWidget->currentItem()->text().toStdString() + "|"
                         + dialog.alertParam1ValueLineEdit->text().toStdString();
            seen.push_back(shown);
            dialog.reject();
        });
    }

    std::unique_ptr<QWidget> _Window;
    AlertsSignalsTab* _Tab = nullptr;
    Ui::AlertsSignalsPage _Page;
};

TEST_F(AlertsPage, PortfolioComboOrderAdditionRenameAndRemoval)
{
    QComboBox& combo = *_Page.alertsCurrentPortfolioComboBox;
    const auto texts = [&combo] {
        QStringList t;
        for (int i = 0; i < combo.count(); ++i)
            t << combo.itemText(i);
        return t;
    };
    // The program's own portfolios first, then the user's, each by display name.
    const QStringList first = texts();
    ASSERT_GE(first.size(), 3);
    EXPECT_TRUE(first.contains(QString::fromUtf8("Domyślny")));
    QStringList own;
    QStringList users;
    for (int i = 0; i < combo.count(); ++i) {
        const bool isOwn = combo.itemData(i).toString().startsWith("#");
        EXPECT_TRUE(isOwn || own.size() > 0 || users.size() > 0) << "own portfolios come first";
        if (isOwn)
            EXPECT_TRUE(users.isEmpty()) << combo.itemText(i).toStdString();
        (isOwn ? own : users) << combo.itemText(i);
    }
    for (QStringList* group : {&own, &users}) {
        QStringList sorted = *group;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
        EXPECT_EQ(sorted, *group);
    }
    EXPECT_LT(first.indexOf("Alerty drugie"), first.indexOf("Alerty testowe"));

    const std::string added = _Server->addPortfolio("AAA alerty", "");
    deliver();
    EXPECT_EQ("AAA alerty", texts().last());

    const int place = texts().indexOf("Alerty drugie");
    _Server->renamePortfolio("Alerty drugie", "Alerty zmienione");
    deliver();
    EXPECT_EQ("Alerty zmienione", texts().at(place));

    _Server->removePortfolio(added);
    deliver();
    EXPECT_FALSE(texts().contains("AAA alerty"));
}

TEST_F(AlertsPage, TablesShowTheChosenPortfolioAndFollowItsChanges)
{
    alert(_Portfolio, "ALRTALFA", "user", "price >= 12.50");
    alert(_Portfolio, "ALRTBETA", "user", "price <= 1.50", "sound", "", "2024-03-01", true);
    alert(_Other, "ALRTETF", "user", "price >= 40.00");
    choosePortfolio(_Portfolio);
    deliver();
    EXPECT_EQ(QStringList{"ALRTALFA"}, names(*_Page.activeAlertsTableWidget));
    EXPECT_EQ(QStringList{"ALRTBETA"}, names(*_Page.activatedAlertsTableWidget));
    EXPECT_EQ(10, _Page.activeAlertsTableWidget->columnCount());
    EXPECT_EQ("Edytuj", _Page.activeAlertsTableWidget->cellWidget(0, 7)->findChild<QPushButton*>()->text());
    EXPECT_EQ("Ustaw podobny", _Page.activatedAlertsTableWidget->cellWidget(0, 7)->findChild<QPushButton*>()->text());

    // Another portfolio's change leaves the tables alone.
    alert(_Other, "ALRTNEWC", "user", "price >= 1.00");
    _Server->query(__LINE__, "INSERT INTO alerts( idPortfolio, idShare, source, type, date, expression, action, notes, "
                             "is_activated ) SELECT ( SELECT id FROM portfolios WHERE name = '" + _Portfolio
                                 + "' ), id, 'shrs', 'user', '2024-03-01', 'price > 1.00', '', '', 'FALSE' FROM shares "
                                   "WHERE name = 'ALRTARCH';");
    post<EvtAlertsListChanged>(_Other);
    EXPECT_EQ(QStringList{"ALRTALFA"}, names(*_Page.activeAlertsTableWidget));
    post<EvtAlertsListChanged>(_Portfolio);
    EXPECT_EQ((QStringList{"ALRTALFA", "ALRTARCH"}), names(*_Page.activeAlertsTableWidget));

    choosePortfolio(_Other);
    EXPECT_EQ((QStringList{"ALRTETF", "ALRTNEWC"}), names(*_Page.activeAlertsTableWidget));
    EXPECT_EQ(0, _Page.activatedAlertsTableWidget->rowCount());
}

// When the portfolio shown is removed the combo moves on; an empty name empties the tables
// instead of failing in the store.
TEST_F(AlertsPage, RemovedOrEmptyPortfolio)
{
    alert(_Other, "ALRTALFA", "user", "price >= 12.50");
    choosePortfolio(_Other);
    ASSERT_EQ(1, _Page.activeAlertsTableWidget->rowCount());
    _Server->query(__LINE__, "DELETE FROM alerts WHERE idPortfolio = ( SELECT id FROM portfolios WHERE name = '" + _Other
                                 + "' );");
    _Server->removePortfolio(_Other);
    const std::string removed = _Other;
    _Other.clear();
    deliver();
    EXPECT_NE(removed, _Tab->currentPortfolio());
    EXPECT_EQ(0, _Page.activeAlertsTableWidget->rowCount());
    _Tab->refreshAlertTables("");
    EXPECT_EQ(1, _Page.activeAlertsTableWidget->columnCount());
    EXPECT_EQ(1, _Page.activatedAlertsTableWidget->columnCount());
    _Tab->refreshAlertTables(removed);
    EXPECT_EQ(0, _Page.activeAlertsTableWidget->rowCount());
}

TEST_F(AlertsPage, DeleteButtonRemovesAtOnce)
{
    const std::string id = alert(_Portfolio, "ALRTALFA", "user", "price >= 12.50");
    choosePortfolio(_Portfolio);
    ASSERT_EQ(1, _Page.activeAlertsTableWidget->rowCount());
    _Page.activeAlertsTableWidget->cellWidget(0, 8)->findChild<QPushButton*>()->click();
    EXPECT_TRUE(_Boxes->boxes().empty());
    EXPECT_EQ("0", scalar("SELECT COUNT(*) AS v FROM alerts WHERE id = " + id + ";"));
    deliver();
    EXPECT_EQ(0, _Page.activeAlertsTableWidget->rowCount());
}

// Every quotation event checks every portfolio with its own kind's check.
TEST_F(AlertsPage, EachQuotationEventEvaluatesItsKindInEveryPortfolio)
{
    struct Case
    {
        const char* name;
        std::function<void(AlertsPage&)> post;
    };
    const Case cases[] = {
        {"ALRTALFA", [](AlertsPage& t) { t.post<EvtShareQuotationsChanged>(); }},
        {"ALRTNEWC", [](AlertsPage& t) { t.post<EvtNcShareQuotationsChanged>(); }},
        {"ALRTETF", [](AlertsPage& t) { t.post<EvtEtfQuotationsChanged>(); }},
        {"ALRTFW20", [](AlertsPage& t) { t.post<EvtFuturesQuotationsChanged>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mine = alert(_Portfolio, c.name, "user", "price >= 10.00", "");
        const std::string other = alert(_Other, c.name, "user", "price >= 10.00", "");
        intraday(c.name, "10.50", "9.90");
        // Another kind's event leaves the alert waiting.
        for (const Case& d : cases)
            if (std::string(d.name) != c.name)
                d.post(*this);
        EXPECT_EQ("FALSE", scalar("SELECT is_activated AS v FROM alerts WHERE id = " + mine + ";"));
        c.post(*this);
        EXPECT_EQ("TRUE", scalar("SELECT is_activated AS v FROM alerts WHERE id = " + mine + ";"));
        EXPECT_EQ("TRUE", scalar("SELECT is_activated AS v FROM alerts WHERE id = " + other + ";"));
    }
}

// An end-of-day event checks, in every portfolio, only the named instrument of its own kind.
TEST_F(AlertsPage, EachEndOfDayEventEvaluatesOnlyThatInstrument)
{
    struct Case
    {
        const char* name;
        std::function<void(AlertsPage&, const std::string&)> post;
    };
    const Case cases[] = {
        {"ALRTALFA", [](AlertsPage& t, const std::string& n) { t.post<EvtEodShareChanged>(n); }},
        {"ALRTNEWC", [](AlertsPage& t, const std::string& n) { t.post<EvtEodNcShareChanged>(n); }},
        {"ALRTETF", [](AlertsPage& t, const std::string& n) { t.post<EvtEodEtfChanged>(n); }},
        {"ALRTFW20", [](AlertsPage& t, const std::string& n) { t.post<EvtEodFutureChanged>(n); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mine = alert(_Portfolio, c.name, "user", "price >= 10.00", "");
        const std::string other = alert(_Other, c.name, "user", "price >= 10.00", "");
        eod(c.name, "2024-03-04", "10.50", "10.60", "10.10");
        // The name of another instrument, or the right name under another kind, leaves it waiting.
        c.post(*this, "ALRTBETA");
        for (const Case& d : cases)
            if (std::string(d.name) != c.name)
                d.post(*this, c.name);
        EXPECT_EQ("FALSE", scalar("SELECT is_activated AS v FROM alerts WHERE id = " + mine + ";"));
        c.post(*this, c.name);
        EXPECT_EQ("TRUE", scalar("SELECT is_activated AS v FROM alerts WHERE id = " + mine + ";"));
        EXPECT_EQ("TRUE", scalar("SELECT is_activated AS v FROM alerts WHERE id = " + other + ";"));
    }
}

// The box names the kind, the instrument, the portfolio's display name and the condition in
// Polish; the sound, when due, comes first.
TEST_F(AlertsPage, AnnouncementTextsForEachKind)
{
    MonotonicClock::advance(AlertsSignalsTab::SoundSpacingMs);
    alert(_Portfolio, "ALRTALFA", "user", "price >= 12.50", "info_dialog;sound");
    alert(_Portfolio, "ALRTETF", "user", "price >= 12.50", "info_dialog");
    alert(_Portfolio, "ALRTFW20", "user", "price >= 12.50", "info_dialog");
    alert(_Portfolio, "ALRTNEWC", "user", "price >= 12.50", "info_dialog");
    for (const char* name : {"ALRTALFA", "ALRTETF", "ALRTFW20", "ALRTNEWC"})
        intraday(name, "12.60", "12.40");
    post<EvtShareQuotationsChanged>();
    post<EvtEtfQuotationsChanged>();
    post<EvtFuturesQuotationsChanged>();
    post<EvtNcShareQuotationsChanged>();
    EXPECT_EQ((std::vector<std::string>{
                  "sound",
                  "box:Alert dla spółki \"ALRTALFA\" w portfelu \"Alerty testowe\" osiągnął \"cena >= 12,50\"",
                  "box:Alert dla etf \"ALRTETF\" w portfelu \"Alerty testowe\" osiągnął \"cena >= 12,50\"",
                  "box:Alert dla kontraktu \"ALRTFW20\" w portfelu \"Alerty testowe\" osiągnął \"cena >= 12,50\"",
                  "box:Alert dla spółki \"ALRTNEWC\" w portfelu \"Alerty testowe\" osiągnął \"cena >= 12,50\"",
              }),
              _Log->entries);
    ASSERT_FALSE(_Boxes->boxes().empty());
    EXPECT_EQ("Alert", _Boxes->boxes()[0].title);
    EXPECT_EQ(SystemMessageBoxContent::Buttons::Ok, _Boxes->boxes()[0].buttons);
}

// At most one sound per 10 s, none in the first 10 s after the page started; a box only where
// the alert asks for one. An alert fires once.
TEST_F(AlertsPage, SoundSpacing)
{
    const std::string first = alert(_Portfolio, "ALRTALFA", "user", "price >= 1.00", "sound");
    intraday("ALRTALFA", "1.10", "0.90");
    MonotonicClock::advance(AlertsSignalsTab::SoundSpacingMs - 1);
    post<EvtShareQuotationsChanged>();
    EXPECT_TRUE(_Log->entries.empty());
    EXPECT_EQ("TRUE", scalar("SELECT is_activated AS v FROM alerts WHERE id = " + first + ";"));

    MonotonicClock::advance(1);
    alert(_Portfolio, "ALRTBETA", "user", "price >= 1.00", "sound");
    alert(_Other, "ALRTBETA", "user", "price >= 1.00", "sound");
    intraday("ALRTBETA", "1.10", "0.90");
    post<EvtShareQuotationsChanged>();
    EXPECT_EQ(std::vector<std::string>{"sound"}, _Log->entries);

    MonotonicClock::advance(AlertsSignalsTab::SoundSpacingMs - 1);
    alert(_Portfolio, "ALRTNEWC", "user", "price >= 1.00", "sound");
    intraday("ALRTNEWC", "1.10", "0.90");
    post<EvtNcShareQuotationsChanged>();
    EXPECT_EQ(std::vector<std::string>{"sound"}, _Log->entries);

    MonotonicClock::advance(1);
    alert(_Portfolio, "ALRTETF", "user", "price >= 1.00", "sound");
    intraday("ALRTETF", "1.10", "0.90");
    post<EvtEtfQuotationsChanged>();
    // Nothing fires twice.
    post<EvtShareQuotationsChanged>();
    EXPECT_EQ((std::vector<std::string>{"sound", "sound"}), _Log->entries);
    EXPECT_TRUE(_Boxes->boxes().empty());
}

// Alerts found while the window is hidden (the start-up propagation) are announced once it shows.
TEST_F(AlertsPage, AlertsFoundBeforeTheWindowShowsWaitForIt)
{
    _Window->hide();
    alert(_Portfolio, "ALRTALFA", "user", "price >= 1.00", "info_dialog");
    intraday("ALRTALFA", "1.10", "0.90");
    post<EvtShareQuotationsChanged>();
    EXPECT_TRUE(_Log->entries.empty());
    _Window->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(1u, _Log->entries.size());
}

TEST_F(AlertsPage, CreateEditAndSimilarOpenTheDialogsForThePortfolioShown)
{
    const std::string waiting = alert(_Portfolio, "ALRTBETA", "sl", "price <= 95.00");
    const std::string fired = alert(_Portfolio, "ALRTFW20", "user", "price >= 2400.00", "sound", "", "2024-03-01", true);
    choosePortfolio(_Portfolio);
    deliver();
    std::vector<std::string> seen;
    whenOpenRecord<AddAlertDialog>(seen);
    _Page.createAlertPushButton->click();
    whenOpenRecord<EditAlertDialog>(seen);
    _Page.activeAlertsTableWidget->cellWidget(0, 7)->findChild<QPushButton*>()->click();
    whenOpenRecord<AddAlertDialog>(seen);
    _Page.activatedAlertsTableWidget->cellWidget(0, 7)->findChild<QPushButton*>()->click();
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(_Portfolio + "|", seen[0]);
    EXPECT_EQ(_Portfolio + "|ALRTBETA|95,00", seen[1]);
    EXPECT_EQ(_Portfolio + "|ALRTFW20|2\u00a0400,00", seen[2]);
    EXPECT_EQ(waiting, _Tab->editAlertDialog()->alertId());
    EXPECT_FALSE(_Page.createAlertPushButton->icon().isNull());
}

TEST_F(AlertsPage, ShownUnderXvfb)
{
    const ProgramLook look;
    alert(_Portfolio, "ALRTALFA", "tp", "price >= 12.50", "info_dialog;sound", "Sprzedać połowę");
    alert(_Portfolio, "ALRTNEWC", "user", "price < 1.20", "sound", "Zażółć gęślą jaźń");
    alert(_Portfolio, "ALRTBETA", "sl", "price <= 9.80", "sound", "", "2024-02-28", true);
    alert(_Portfolio, "ALRTFW20", "user", "price >= 2400.00", "info_dialog", "", "2024-03-04", true);
    choosePortfolio(_Portfolio);
    deliver();
    ProgramLook::hold();
    saveScreenshot(*_Window, "AlertsSignalsPage");
}

} // namespace
