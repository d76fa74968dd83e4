// The ticker bar: its docked window, its items, the group it loads from the workspace, and the
// scroll steps under a monotonic clock the tests drive by hand.

#include "view/widgets/DazorezBar.h"

#include "../MainWindowTestSupport.h"
#include "../charts/ChartDatabase.h"
#include "support/LogFileCapture.h"
#include "../support/Screenshot.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/Workspace.h"
#include "platform/gui/DockedBar.h"
#include "utilities/Clock.h"
#include "utilities/DzException.h"
#include "view/widgets/DazorezBarItemWidget.h"
#include "vuz/Engine.h"
#include "vuz/events/NameEvents.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const BarLightSheet = "color: #565656; background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
                                  "stop: 0 #ffffff, stop: 1 #cccccc); border: 0px;";
const char* const BarDarkSheet = "color: #efefef; background-color: qlineargradient( x1: 0, y1: 0, x2: 0, y2: 1, "
                                 "stop: 0 #666666, stop: 1 #333333); border: 0px;";
// The sheet a new item starts with: the same light colours, written as the item's constructor has them.
const char* const NewItemSheet = "color: #565656; background-color: qlineargradient( x1: 0, y1: 0, x2: 0, y2: 1, "
                                 "stop: 0 #ffffff, stop: 1 #cccccc); border: 0px;";

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

QImage imageOf(const char* path)
{
    return QPixmap(QString::fromUtf8(path)).toImage();
}

QImage labelImage(const QLabel& label)
{
    return label.pixmap(Qt::ReturnByValue).toImage();
}

// Counts the statements the database runs that name a table, while the object lives.
class StatementCount
{
public:
    explicit StatementCount(QuotationDataServer& database) : _Database(database)
    {
        _Database.setStatementObserver([this](const std::string& statement) { _Statements.push_back(statement); });
    }
    ~StatementCount() { _Database.setStatementObserver({}); }
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;

    int naming(const char* table) const
    {
        return static_cast<int>(std::count_if(_Statements.begin(), _Statements.end(), [table](const std::string& s) {
            return s.find(table) != std::string::npos;
        }));
    }
    int total() const { return static_cast<int>(_Statements.size()); }
    void reset() { _Statements.clear(); }

private:
    QuotationDataServer& _Database;
    std::vector<std::string> _Statements;
};

// Every test names its instruments and groups apart: the database lives as long as the program.
std::string uniqueName(const std::string& stem)
{
    static int next = 0;
    return stem + " " + std::to_string(++next);
}

void forgetChoice()
{
    Workspace::instance()->removeParam("dazorezbar_set_type");
    Workspace::instance()->removeParam("dazorezbar_set_name");
}

void choose(const std::string& type, const std::string& displayName)
{
    Workspace::instance()->setParam("dazorezbar_set_type", type);
    Workspace::instance()->setParam("dazorezbar_set_name", displayName);
}

void setIntraday(QuotationDataServer& database, const std::string& shareId, SqlValue price, SqlValue change)
{
    database.execute(__LINE__, "DELETE FROM shares_intraday_quotations WHERE idShare = ?;", {shareId});
    database.execute(__LINE__,
                     "INSERT INTO shares_intraday_quotations (idShare, current_price, percentage_change) VALUES (?, "
                     "?, ?);",
                     {shareId, std::move(price), std::move(change)});
}

// A share with its intraday row; price and change are SQL values ("NULL" for none). Without a
// row when withRow is false.
std::string addShare(QuotationDataServer& database, const std::string& name, SqlValue price = 10.0,
                     SqlValue change = 1.0, bool withRow = true)
{
    const std::string id =
        (*database.execute(__LINE__, "INSERT INTO shares (name, ticker, is_archived) VALUES (?, ?, 'FALSE');",
                           {name, name.substr(0, 3)})
              ->row(0))["id"];
    if (withRow)
        setIntraday(database, id, std::move(price), std::move(change));
    return id;
}

std::string shareId(QuotationDataServer& database, const std::string& name)
{
    return (*database.query(__LINE__, "SELECT id FROM shares WHERE name = ?;", {name})->row(0))["id"];
}

void hold(QuotationDataServer& database, const std::string& portfolio, const std::string& shareId)
{
    database.execute(__LINE__,
                     "INSERT INTO shares_in_portfolios (idPortfolio, idShare, amount, average_price, commission, "
                     "first_operation, source) VALUES (?, ?, 10, 1.0, 0.0, '2024-01-02', 'shrs');",
                     {database.getPortfolioId(portfolio), shareId});
}

// A portfolio of the given shares (each with an intraday row), chosen for the bar.
std::string chosenPortfolio(QuotationDataServer& database, const std::vector<std::string>& shareNames)
{
    const std::string display = uniqueName("Ticker");
    const std::string portfolio = database.addPortfolio(display, "");
    for (const std::string& name : shareNames)
        hold(database, portfolio, addShare(database, name));
    choose("portfolio", display);
    return portfolio;
}

std::vector<std::string> names(const DazorezBar& bar)
{
    std::vector<std::string> shown;
    for (const DazorezBarItemWidget* item : bar.items())
        shown.push_back(item->name());
    return shown;
}

std::vector<int> positions(const DazorezBar& bar)
{
    std::vector<int> xs;
    for (const DazorezBarItemWidget* item : bar.items())
        xs.push_back(item->x());
    return xs;
}

// One step after ms milliseconds of the driven clock.
void stepAfter(DazorezBar& bar, int ms)
{
    MonotonicClock::advance(ms);
    bar.idleFunction();
}

class DazorezBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::chartDatabase();
        _Database = QuotationDataServer::instance();
        forgetChoice();
    }

    void TearDown() override { forgetChoice(); }

    std::string addShare(const std::string& name, SqlValue price = 10.0, SqlValue change = 1.0, bool withRow = true)
    {
        return ::addShare(*_Database, name, std::move(price), std::move(change), withRow);
    }
    void hold(const std::string& portfolio, const std::string& id) { ::hold(*_Database, portfolio, id); }

    test::InImagesFolder _Images;
    DrivenMonotonicClockScope _Clock;
    std::shared_ptr<QuotationDataServer> _Database;
};

} // namespace

TEST_F(DazorezBarTest, WindowIsAFramelessToolStripOnTopOfThePrimaryScreen)
{
    LogFileCapture log;
    DazorezBar bar(31);
    bar.show();
    EXPECT_EQ(bar.parentWidget(), nullptr);
    EXPECT_TRUE(bar.windowFlags() & Qt::Tool);
    EXPECT_TRUE(bar.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(bar.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(bar.testAttribute(Qt::WA_X11NetWmWindowTypeDock));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(bar.geometry(), QRect(screen.left(), screen.top(), screen.width(), 31));

    EXPECT_EQ(bar.styleSheet(), u("background-color: qlineargradient( x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #ffffff, "
                                  "stop: 1 #cccccc);"));
    QLabel* logo = bar.logoLabel();
    EXPECT_EQ(logo->maximumWidth(), 87);
    EXPECT_LE(logo->width(), 87);
    EXPECT_EQ(logo->minimumHeight(), 31);
    EXPECT_EQ(logo->maximumHeight(), 31);
    EXPECT_EQ(labelImage(*logo), imageOf("data/images/dazorezbar_logo.png"));
    EXPECT_FALSE(labelImage(*logo).isNull());
    EXPECT_EQ(logo->styleSheet(), u("background-color: qlineargradient( x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #ffffff, "
                                    "stop: 1 #eeeeee); border-right: 1px solid #333333; border-bottom: 1px solid "
                                    "#333333;"));
    EXPECT_EQ(bar.tickerArea()->minimumHeight(), 31);
    EXPECT_EQ(bar.tickerArea()->maximumHeight(), 31);
    EXPECT_EQ(bar.tickerArea()->styleSheet(), u("border-bottom: 1px solid #333333;"));
    // The strip fills the rest of the screen's width beside the logo.
    EXPECT_EQ(bar.tickerArea()->geometry().left(), logo->geometry().right() + 1);
    EXPECT_EQ(bar.tickerArea()->geometry().right(), bar.width() - 1);

    // Without a window manager (the offscreen platform) nothing is reserved: said once, in the log.
    EXPECT_FALSE(bar.appBar()->isReserved());
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Error: QAppBar: SHAppBarMessage( ABM_NEW ) failed"), 1);
}

TEST_F(DazorezBarTest, FollowsTheScreenGeometryKeepingItsHeight)
{
    DazorezBar bar(31);
    bar.show();
    // Screens beside or above the first one start away from (0, 0).
    const QRect screens[] = {QRect(1280, 200, 1024, 768), QRect(-1920, -1080, 1920, 1080), QRect(0, 0, 640, 480)};
    for (const QRect& screen : screens) {
        SCOPED_TRACE(screen.x());
        bar.appBar()->screenGeometryChanged(screen);
        EXPECT_EQ(bar.geometry(), QRect(screen.x(), screen.y(), screen.width(), 31));
        EXPECT_EQ(bar.tickerArea()->geometry().right(), screen.width() - 1);
    }
}

TEST_F(DazorezBarTest, ItemShowsPriceArrowAndChangeInPolishNotation)
{
    const test::PolishLocale polish;
    QWidget strip;
    const QString nbsp = QString(QChar(0x00a0));
    struct Case {
        float price;
        float change;
        QString priceText;
        QString changeText;
        const char* arrow;
    };
    const Case cases[] = {
        {12.5f, 3.456f, u("12,50"), u("3,46%"), "data/images/dazorezbar_arrow_up.png"},
        {1234.5f, -0.5f, "1" + nbsp + "234,50", u("-0,50%"), "data/images/dazorezbar_arrow_down.png"},
        {7.0f, 0.0f, u("7,00"), u("0,00%"), "data/images/dazorezbar_equal.png"},
        {0.04f, 0.001f, u("0,04"), u("0,00%"), "data/images/dazorezbar_arrow_up.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priceText.toStdString());
        DazorezBarItemWidget item("ŻYWIEC", "shrs", c.price, c.change, &strip);
        EXPECT_EQ(item.priceLabel()->text(), c.priceText);
        EXPECT_EQ(item.changeLabel()->text(), c.changeText);
        EXPECT_EQ(labelImage(*item.arrowLabel()), imageOf(c.arrow));
    }
    // The three pictures differ, so that the checks above tell them apart.
    EXPECT_NE(imageOf("data/images/dazorezbar_arrow_up.png"), imageOf("data/images/dazorezbar_arrow_down.png"));
    EXPECT_NE(imageOf("data/images/dazorezbar_arrow_up.png"), imageOf("data/images/dazorezbar_equal.png"));
    EXPECT_NE(imageOf("data/images/dazorezbar_arrow_down.png"), imageOf("data/images/dazorezbar_equal.png"));
}

TEST_F(DazorezBarTest, ItemIsThirtyPixelsHighInBoldTwentyTwoPixelLettersAndChangesShading)
{
    QWidget strip;
    DazorezBarItemWidget item("ŁÓDŹ S.A.", "ncon", 1.0f, 1.0f, &strip);
    EXPECT_EQ(item.name(), "ŁÓDŹ S.A.");
    EXPECT_EQ(item.source(), "ncon");
    EXPECT_EQ(item.minimumHeight(), 30);
    EXPECT_EQ(item.maximumHeight(), 30);
    EXPECT_TRUE(item.isVisibleTo(&strip));
    EXPECT_GT(item.width(), item.nameLabel()->sizeHint().width());
    for (const QLabel* label : {item.nameLabel(), item.priceLabel(), item.changeLabel()}) {
        EXPECT_EQ(label->font().weight(), 75);
        EXPECT_EQ(label->font().pixelSize(), 22);
    }
    EXPECT_TRUE(item.isLight());
    EXPECT_EQ(item.frame()->styleSheet(), u(NewItemSheet));
    item.setLight(false);
    EXPECT_FALSE(item.isLight());
    EXPECT_EQ(item.frame()->styleSheet(), u(BarDarkSheet));
    item.setLight(true);
    EXPECT_EQ(item.frame()->styleSheet(), u(BarLightSheet));
}

TEST_F(DazorezBarTest, AnItemGivenOtherFiguresShowsThemAsANewItemWouldLongerOrShorter)
{
    const test::PolishLocale polish;
    QWidget strip;
    strip.resize(1200, 31);
    strip.show();
    struct Figures {
        const char* name;
        const char* source;
        float price;
        float change;
    };
    // Each row in turn goes onto one item that showed the row before it.
    const Figures rows[] = {
        {"ŻYWIEC", "shrs", 12.5f, 3.456f},
        {"CD PROJEKT RED SPÓŁKA AKCYJNA", "ncon", 1234.5f, -0.5f},
        {"PKO", "futr", 7.0f, 0.0f},
        {"PEKAO", "shrs", 45.82f, 0.0f},
        {"KGHM", "shrs", 142.35f, 2.41f},
    };
    DazorezBarItemWidget item(rows[0].name, rows[0].source, rows[0].price, rows[0].change, &strip);
    for (const Figures& row : rows) {
        SCOPED_TRACE(row.name);
        item.setFigures(row.name, row.source, row.price, row.change);
        const DazorezBarItemWidget fresh(row.name, row.source, row.price, row.change, &strip);
        EXPECT_EQ(item.name(), row.name);
        EXPECT_EQ(item.source(), row.source);
        EXPECT_EQ(item.priceLabel()->text(), fresh.priceLabel()->text());
        EXPECT_EQ(item.changeLabel()->text(), fresh.changeLabel()->text());
        EXPECT_EQ(labelImage(*item.arrowLabel()), labelImage(*fresh.arrowLabel()));
        // The width its new texts ask for, at once, with the labels laid out inside it.
        EXPECT_EQ(item.size(), fresh.size());
        for (int i = 0; i < 4; ++i) {
            const QLabel* mine[] = {item.nameLabel(), item.priceLabel(), item.arrowLabel(), item.changeLabel()};
            const QLabel* theirs[] = {fresh.nameLabel(), fresh.priceLabel(), fresh.arrowLabel(), fresh.changeLabel()};
            EXPECT_EQ(mine[i]->geometry(), theirs[i]->geometry()) << "label " << i;
        }
    }
    // Spot checks against the figures themselves, beside the comparison with a new item.
    EXPECT_EQ(item.priceLabel()->text(), u("142,35"));
    EXPECT_EQ(item.changeLabel()->text(), u("2,41%"));
    EXPECT_EQ(labelImage(*item.arrowLabel()), imageOf("data/images/dazorezbar_arrow_up.png"));
}

TEST_F(DazorezBarTest, WithoutWorkspaceKeysShowsTheDefaultPortfolio)
{
    _Database->execute(__LINE__, "DELETE FROM shares_in_portfolios WHERE idPortfolio = ?;",
                       {_Database->getPortfolioId("#default")});
    const std::string first = uniqueName("DEFAULT A");
    const std::string second = uniqueName("DEFAULT B");
    hold("#default", addShare(second));
    hold("#default", addShare(first));
    DazorezBar bar(31);
    EXPECT_EQ(bar.setType(), "portfolio");
    EXPECT_EQ(bar.setDisplayName(), _Database->getPortfolioDisplayName("#default"));
    EXPECT_EQ(names(bar), (std::vector<std::string>{first, second}));
    _Database->execute(__LINE__, "DELETE FROM shares_in_portfolios WHERE idPortfolio = ?;",
                       {_Database->getPortfolioId("#default")});
}

TEST_F(DazorezBarTest, LoadsThePortfolioOrSetByItsDisplayNameLeavingOutInstrumentsWithoutQuotation)
{
    const test::PolishLocale polish;
    for (const std::string type : {"portfolio", "stock_set"}) {
        SCOPED_TRACE(type);
        // A display name with Polish letters, as the options dialog stores it: UTF-8.
        const std::string display = uniqueName("Spółki źródłowe ŁÓDŹ");
        const std::string b = uniqueName("GROUP B");
        const std::string a = uniqueName("GROUP A");
        const std::string quiet = uniqueName("GROUP C");
        const std::string aId = addShare(a, 21.5, -1.25);
        const std::string bId = addShare(b, "NULL", "NULL");
        const std::string quietId = addShare(quiet, 1.0, 1.0, false);
        if (type == "portfolio") {
            const std::string portfolio = _Database->addPortfolio(display, "");
            for (const std::string& id : {bId, quietId, aId})
                hold(portfolio, id);
        } else {
            const std::string set = _Database->createSet(display);
            for (const std::string& name : {b, quiet, a})
                _Database->addToSet(set, name, name.substr(0, 3), "shrs", false);
        }
        choose(type, display);
        DazorezBar bar(31);
        EXPECT_EQ(bar.setType(), type);
        EXPECT_EQ(bar.setDisplayName(), display);
        ASSERT_EQ(names(bar), (std::vector<std::string>{a, b}));
        const DazorezBarItemWidget* itemA = bar.items()[0];
        const DazorezBarItemWidget* itemB = bar.items()[1];
        EXPECT_EQ(itemA->priceLabel()->text(), u("21,50"));
        EXPECT_EQ(itemA->changeLabel()->text(), u("-1,25%"));
        // Figures the database does not hold show as 0.
        EXPECT_EQ(itemB->priceLabel()->text(), u("0,00"));
        EXPECT_EQ(labelImage(*itemB->arrowLabel()), imageOf("data/images/dazorezbar_equal.png"));
        // Side by side from the left edge, light and dark in turn.
        EXPECT_EQ(itemA->x(), 0);
        EXPECT_EQ(itemB->x(), itemA->width());
        EXPECT_TRUE(itemA->isLight());
        EXPECT_FALSE(itemB->isLight());
        EXPECT_EQ(itemA->parentWidget(), bar.tickerArea());
    }
}

TEST_F(DazorezBarTest, NameOfNoGroupGivesAnEmptyBarWithoutAskingForContent)
{
    const std::string held = uniqueName("ORPHAN");
    const std::string portfolio = _Database->addPortfolio(uniqueName("Istniejący"), "");
    hold(portfolio, addShare(held));
    const std::pair<const char*, std::string> choices[] = {
        {"portfolio", "Nie ma takiego portfela"}, {"stock_set", "Nie ma takiego koszyka"},
        {"portfolio", ""}, {"basket", _Database->getPortfolioDisplayName(portfolio)}};
    for (const auto& [type, display] : choices) {
        SCOPED_TRACE(std::string(type) + " " + display);
        choose(type, display);
        StatementCount statements(*_Database);
        DazorezBar bar(31);
        EXPECT_TRUE(bar.items().empty());
        EXPECT_EQ(statements.naming("shares_in_portfolios"), 0);
        EXPECT_EQ(statements.naming("shares_in_set"), 0);
        EXPECT_EQ(statements.naming("intraday_quotations"), 0);
    }
}

TEST_F(DazorezBarTest, OnlyAContentEventOfTheShownGroupReloads)
{
    struct Case {
        const char* shownType;
        bool portfolioEvent;
        bool ofShownGroup;
        bool reloads;
    };
    const Case cases[] = {
        {"portfolio", true, true, true},    {"portfolio", true, false, false}, {"portfolio", false, true, false},
        {"stock_set", false, true, true},   {"stock_set", false, false, false}, {"stock_set", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shownType) + (c.portfolioEvent ? " portfolio event" : " set event")
                     + (c.ofShownGroup ? " of it" : " of another"));
        // A portfolio and a set of one display name, so that only the event's kind tells them apart.
        const std::string display = uniqueName("Grupa");
        const std::string portfolio = _Database->addPortfolio(display, "");
        const std::string set = _Database->createSet(display);
        const std::string first = uniqueName("EVENT A");
        hold(portfolio, addShare(first));
        _Database->addToSet(set, first, first.substr(0, 3), "shrs", false);
        choose(c.shownType, display);
        DazorezBar bar(31);
        ASSERT_EQ(bar.items().size(), 1u);

        const std::string later = uniqueName("EVENT B");
        hold(portfolio, addShare(later));
        _Database->addToSet(set, later, later.substr(0, 3), "shrs", false);
        Vuz::MessagePtr event;
        if (c.portfolioEvent)
            event = std::make_shared<EvtPortfolioContentChanged>(c.ofShownGroup ? portfolio : "#default");
        else
            event = std::make_shared<EvtSetContentChanged>(c.ofShownGroup ? set : "#watch");
        Vuz::Engine::instance()->postEvent(event);
        Vuz::Engine::instance()->processMessages();
        EXPECT_EQ(bar.items().size(), c.reloads ? 2u : 1u);
    }
}

// A bar shown over the offscreen screen, with the strip's width known.
class DazorezBarScrollTest : public DazorezBarTest
{
protected:
    std::unique_ptr<DazorezBar> shownBar(const std::vector<std::string>& shares)
    {
        chosenPortfolio(*_Database, shares);
        auto bar = std::make_unique<DazorezBar>(31);
        bar->show();
        _Strip = bar->tickerArea()->width();
        return bar;
    }

    int _Strip = 0;
};

TEST_F(DazorezBarScrollTest, SeventyFivePixelsASecondInWholePixelsWithTheFractionCarried)
{
    const auto bar = shownBar({uniqueName("SPEED")});
    // 5 ms is 0.375 pixels: nothing moves until a whole pixel has gathered, and no fraction is lost.
    for (int step = 1; step <= 80; ++step) {
        stepAfter(*bar, 5);
        ASSERT_EQ(bar->items().front()->x(), -(step * 3 / 8)) << "after " << step * 5 << " ms";
    }
    // Uneven steps: 13 + 7 + 20 ms add up to 3 pixels.
    const int before = bar->items().front()->x();
    stepAfter(*bar, 13);
    stepAfter(*bar, 7);
    stepAfter(*bar, 20);
    EXPECT_EQ(bar->items().front()->x(), before - 3);
}

TEST_F(DazorezBarScrollTest, APauseOfOneSecondMovesEveryItemSeventyFivePixelsAtOnce)
{
    const auto bar = shownBar({uniqueName("PAUSE A"), uniqueName("PAUSE B"), uniqueName("PAUSE C")});
    const std::vector<int> before = positions(*bar);
    stepAfter(*bar, 1000);
    const std::vector<int> after = positions(*bar);
    ASSERT_GE(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i] - 75) << "item " << i;
}

TEST_F(DazorezBarScrollTest, OneInstrumentReentersAtTheRightEdgeAndGoesOnAlone)
{
    const std::string name = uniqueName("ALONE");
    const auto bar = shownBar({name});
    const int width = bar->items().front()->width();
    ASSERT_LT(width, _Strip);
    stepAfter(*bar, 40); // 3 pixels: the item begins to leave
    ASSERT_EQ(bar->items().size(), 2u);
    EXPECT_EQ(bar->items()[0]->x(), -3);
    EXPECT_EQ(bar->items()[1]->x(), _Strip);
    EXPECT_EQ(bar->items()[1]->name(), name);
    EXPECT_TRUE(bar->items()[1]->isLight());

    // Once its right end has passed the left edge, the old item goes and the copy goes on alone.
    const int pixelsLeft = width - 3;
    stepAfter(*bar, pixelsLeft * 1000 / 75 + 20);
    ASSERT_EQ(bar->items().size(), 1u);
    EXPECT_EQ(bar->items()[0]->name(), name);
    EXPECT_LT(bar->items()[0]->x(), _Strip);
}

TEST_F(DazorezBarScrollTest, ItemsWiderThanTheStripGetTheCopyOneStepLeftOfTheLastItemsEnd)
{
    std::vector<std::string> shares;
    for (int i = 0; i < 14; ++i)
        shares.push_back(uniqueName("SZEROKA SPÓŁKA AKCYJNA " + std::to_string(10 + i)));
    const auto bar = shownBar(shares);
    const DazorezBarItemWidget* last = bar->items().back();
    ASSERT_GT(last->x() + last->width(), _Strip);
    const int lastEnd = last->x() + last->width();
    const bool lastLight = last->isLight();
    const std::size_t count = bar->items().size();

    stepAfter(*bar, 100); // 7.5 pixels: a step of 7
    ASSERT_EQ(bar->items().size(), count + 1);
    const DazorezBarItemWidget* copy = bar->items().back();
    EXPECT_EQ(copy->name(), bar->items().front()->name());
    EXPECT_EQ(copy->x(), (lastEnd - 7) - 7);
    EXPECT_EQ(copy->isLight(), !lastLight);
    EXPECT_EQ(copy->y(), bar->items().front()->y());
}

TEST_F(DazorezBarScrollTest, AStepRemovesAtMostOneItemAndEveryInstrumentPassesAgain)
{
    const std::vector<std::string> shares = {uniqueName("ROUND A"), uniqueName("ROUND B"), uniqueName("ROUND C")};
    const auto bar = shownBar(shares);
    // A minute's pause: every item is far past the left edge, yet one step takes one of them.
    const std::size_t before = bar->items().size();
    stepAfter(*bar, 60000);
    EXPECT_EQ(bar->items().size(), before); // one gone, its copy appended
    std::map<std::string, int> entries;
    for (int step = 0; step < 4000; ++step) {
        const std::size_t count = bar->items().size();
        const std::string lastName = bar->items().back()->name();
        const DazorezBarItemWidget* last = bar->items().back();
        stepAfter(*bar, 20);
        ASSERT_GE(bar->items().size() + 1, count) << "two items went in one step";
        if (bar->items().back() != last)
            ++entries[bar->items().back()->name()];
    }
    for (const std::string& name : shares)
        EXPECT_GE(entries[name], 2) << name << " did not come round again";
}

TEST_F(DazorezBarScrollTest, ItemsComingRoundAgainKeepTheirShadeTextsAndWidthsInStep)
{
    const test::PolishLocale polish;
    // Odd and even counts, names of different lengths, a strip with a gap at the right and one
    // without.
    const std::vector<std::vector<std::string>> groups = {
        {uniqueName("A")},
        {uniqueName("KRÓTKA"), uniqueName("DŁUŻSZA NAZWA SPÓŁKI")},
        {uniqueName("X"), uniqueName("ŚREDNIA NAZWA"), uniqueName("BARDZO DŁUGA NAZWA SPÓŁKI AKCYJNEJ")},
        {uniqueName("SZEROKA SPÓŁKA AKCYJNA 1"), uniqueName("SZEROKA SPÓŁKA AKCYJNA 2"),
         uniqueName("SZEROKA SPÓŁKA AKCYJNA 3"), uniqueName("SZEROKA SPÓŁKA AKCYJNA 4"),
         uniqueName("SZEROKA SPÓŁKA AKCYJNA 5"), uniqueName("SZEROKA SPÓŁKA AKCYJNA 6"),
         uniqueName("SZEROKA SPÓŁKA AKCYJNA 7"), uniqueName("SZEROKA SPÓŁKA AKCYJNA 8"),
         uniqueName("SZEROKA SPÓŁKA AKCYJNA 9")},
    };
    for (const std::vector<std::string>& shares : groups) {
        SCOPED_TRACE(shares.size());
        const auto bar = shownBar(shares);
        // Each instrument's own price, so that an item showing another's figures is seen.
        std::map<std::string, QString> prices;
        for (std::size_t i = 0; i < shares.size(); ++i) {
            const double price = 10.25 + static_cast<double>(i);
            setIntraday(*_Database, shareId(*_Database, shares[i]), price, i % 2 == 0 ? 1.5 : -1.5);
            prices[shares[i]] = QString::number(price, 'f', 2).replace('.', ',');
        }
        int appended = 0;
        // A hundred seconds of scrolling: every instrument comes round more than once.
        for (int step = 0; step < 5000; ++step) {
            const DazorezBarItemWidget* last = bar->items().back();
            stepAfter(*bar, 20);
            if (bar->items().back() == last)
                continue;
            ++appended;
            for (std::size_t i = 0; i < bar->items().size(); ++i) {
                const DazorezBarItemWidget* item = bar->items()[i];
                ASSERT_TRUE(prices.count(item->name())) << item->name();
                ASSERT_TRUE(item->isVisibleTo(bar->tickerArea()));
                // The sheet of its shade: a light item never turned dark keeps the one it was built with.
                const QString sheet = item->frame()->styleSheet();
                if (item->isLight())
                    ASSERT_TRUE(sheet == u(BarLightSheet) || sheet == u(NewItemSheet)) << "step " << step << " item " << i;
                else
                    ASSERT_EQ(sheet, u(BarDarkSheet)) << "step " << step << " item " << i;
                ASSERT_EQ(item->width(), item->sizeHint().width()) << "step " << step << " item " << i;
            }
            const DazorezBarItemWidget* copy = bar->items().back();
            EXPECT_EQ(copy->priceLabel()->text(), prices[copy->name()]) << "step " << step;
        }
        EXPECT_GT(appended, static_cast<int>(shares.size()));
    }
}

TEST_F(DazorezBarScrollTest, AnEmptyBarStepsWithoutFailingOrReading)
{
    const auto bar = shownBar({});
    ASSERT_TRUE(bar->items().empty());
    StatementCount statements(*_Database);
    for (int ms : {5, 1000, 60000, 3})
        stepAfter(*bar, ms);
    EXPECT_TRUE(bar->items().empty());
    EXPECT_EQ(statements.total(), 0);
}

TEST_F(DazorezBarScrollTest, FiguresAreReadAtEachReappendAndAtNoOtherStep)
{
    const test::PolishLocale polish;
    const std::string first = uniqueName("READ A");
    const std::string second = uniqueName("READ B");
    const auto bar = shownBar({first, second});
    setIntraday(*_Database, shareId(*_Database, first), 55.5, -2.0);

    StatementCount statements(*_Database);
    int appended = 0;
    int reads = 0;
    for (int step = 0; step < 3000; ++step) {
        const DazorezBarItemWidget* last = bar->items().back();
        statements.reset();
        stepAfter(*bar, 5);
        const bool copied = bar->items().back() != last;
        reads += statements.naming("shares_intraday_quotations");
        if (copied) {
            ++appended;
            EXPECT_EQ(statements.naming("shares_intraday_quotations"), 1) << "step " << step;
            // The copy shows the figures of the moment, not those the bar was loaded with.
            if (bar->items().back()->name() == first) {
                EXPECT_EQ(bar->items().back()->priceLabel()->text(), u("55,50"));
                EXPECT_EQ(bar->items().back()->changeLabel()->text(), u("-2,00%"));
            }
        } else {
            ASSERT_EQ(statements.total(), 0) << "step " << step << " read the database";
        }
    }
    EXPECT_GE(appended, 2);
    EXPECT_EQ(reads, appended);
}

TEST_F(DazorezBarScrollTest, AnInstrumentWhoseQuotationWentDropsOutAfterItsLastPass)
{
    const std::string first = uniqueName("GONE A");
    const std::string second = uniqueName("GONE B");
    const auto bar = shownBar({first, second});
    _Database->execute(__LINE__, "DELETE FROM shares_intraday_quotations WHERE idShare = ?;",
                       {shareId(*_Database, first)});
    for (int step = 0; step < 3000; ++step)
        stepAfter(*bar, 20);
    ASSERT_FALSE(bar->items().empty());
    for (const std::string& name : names(*bar))
        EXPECT_EQ(name, second);
}

void archiveShare(QuotationDataServer& database, const std::string& name)
{
    database.execute(__LINE__, "UPDATE shares SET is_archived = 'TRUE' WHERE name = ?;", {name});
}

TEST_F(DazorezBarScrollTest, ADelistedHoldingGetsNoItemAndTheOthersScrollPastIt)
{
    for (const std::string type : {"portfolio", "stock_set"}) {
        SCOPED_TRACE(type);
        const std::string first = uniqueName("LISTED A");
        const std::string delisted = uniqueName("DELISTED");
        const std::string last = uniqueName("LISTED C");
        const std::string display = uniqueName("Z wycofaną");
        // The delisted share keeps its last intraday row: only its archive flag keeps it off the strip.
        if (type == "portfolio") {
            const std::string portfolio = _Database->addPortfolio(display, "");
            for (const std::string& name : {first, delisted, last})
                hold(portfolio, addShare(name));
        } else {
            const std::string set = _Database->createSet(display);
            for (const std::string& name : {first, delisted, last}) {
                addShare(name);
                _Database->addToSet(set, name, name.substr(0, 3), "shrs", false);
            }
        }
        archiveShare(*_Database, delisted);
        choose(type, display);

        std::unique_ptr<DazorezBar> bar;
        ASSERT_NO_THROW(bar = std::make_unique<DazorezBar>(31));
        bar->show();
        ASSERT_EQ(names(*bar), (std::vector<std::string>{first, last}));
        EXPECT_EQ(bar->items()[1]->x(), bar->items()[0]->width());
        std::map<std::string, int> entries;
        for (int step = 0; step < 3000; ++step) {
            const DazorezBarItemWidget* lastItem = bar->items().back();
            ASSERT_NO_THROW(stepAfter(*bar, 20)) << "step " << step;
            if (bar->items().back() != lastItem)
                ++entries[bar->items().back()->name()];
        }
        EXPECT_GE(entries[first], 2);
        EXPECT_GE(entries[last], 2);
        EXPECT_EQ(entries.count(delisted), 0u);
    }
}

TEST_F(DazorezBarScrollTest, AnInstrumentDelistedOrDeletedWhileShownDropsOutAtItsNextPass)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "delisted");
        const std::string going = uniqueName("GOING");
        const std::string staying = uniqueName("STAYING");
        const auto bar = shownBar({going, staying});
        ASSERT_EQ(names(*bar), (std::vector<std::string>{going, staying}));
        if (deleted) {
            const std::string id = shareId(*_Database, going);
            _Database->execute(__LINE__, "DELETE FROM shares_in_portfolios WHERE idShare = ?;", {id});
            _Database->execute(__LINE__, "DELETE FROM shares_intraday_quotations WHERE idShare = ?;", {id});
            _Database->execute(__LINE__, "DELETE FROM shares WHERE id = ?;", {id});
        } else {
            archiveShare(*_Database, going);
        }
        // The item already on the strip finishes its pass; its copy is never appended.
        bool goingLeft = false;
        for (int step = 0; step < 3000; ++step) {
            ASSERT_NO_THROW(stepAfter(*bar, 20)) << "step " << step;
            const std::vector<std::string> shown = names(*bar);
            if (std::find(shown.begin(), shown.end(), going) == shown.end())
                goingLeft = true;
            else
                ASSERT_FALSE(goingLeft) << "came back at step " << step;
        }
        EXPECT_TRUE(goingLeft);
        ASSERT_FALSE(bar->items().empty());
        for (const std::string& name : names(*bar))
            EXPECT_EQ(name, staying);
    }
}

TEST_F(DazorezBarScrollTest, AFailingDatabaseStillFailsTheStepForAListedInstrument)
{
    const std::string name = uniqueName("FAILING");
    const auto bar = shownBar({name});
    ASSERT_EQ(bar->items().size(), 1u);
    // The quotation table is missing while the share is listed: that is no delisting to hide.
    _Database->execute(__LINE__, "ALTER TABLE shares_intraday_quotations RENAME TO shares_intraday_away;");
    const auto restore = [this] {
        _Database->execute(__LINE__, "ALTER TABLE shares_intraday_away RENAME TO shares_intraday_quotations;");
    };
    try {
        EXPECT_THROW(stepAfter(*bar, 40), DzException);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

TEST_F(DazorezBarTest, PictureOfABarWithFiveInstruments)
{
    const test::PolishLocale polish;
    const std::string portfolio = _Database->addPortfolio(uniqueName("Pięć walorów"), "");
    const struct {
        const char* name;
        double price;
        double change;
    } shares[] = {{"KGHM MIEDŹ", 142.35, 2.41}, {"ORLEN PALIWA", 63.1, -1.07}, {"PEKAO BANK", 45.82, 0.0},
                  {"ŻABKA SKLEPY", 19.96, 0.35}, {"CD PROJEKT RED", 1234.5, -3.2}};
    for (const auto& share : shares)
        hold(portfolio, addShare(share.name, share.price, share.change));
    choose("portfolio", _Database->getPortfolioDisplayName(portfolio));
    DazorezBar bar(31);
    bar.show();
    ASSERT_EQ(bar.items().size(), 5u);
    saveScreenshot(bar, "DazorezBar");
}

class DazorezBarExitTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        _Images.emplace();
        forgetChoice();
    }
    void TearDown() override
    {
        forgetChoice();
        MainWindowFixture::TearDown();
    }

    std::optional<test::InImagesFolder> _Images;
};

TEST_F(DazorezBarExitTest, WindowGoesWithTheBarShownAfterTogglingItOffAndOn)
{
    // What the program does at exit: the main window goes with the bar still shown.
    chosenPortfolio(*_Database, {uniqueName("EXIT A"), uniqueName("EXIT B")});
    std::unique_ptr<RecordingWindow> window = initializedWindow();
    window->MainWindow::toggleDazorezBar();
    window->MainWindow::toggleDazorezBar();
    window->MainWindow::toggleDazorezBar();
    QPointer<DazorezBar> bar;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<DazorezBar*>(widget))
            bar = shown;
    ASSERT_FALSE(bar.isNull());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->items().size(), 2u);
    bar->idleFunction();
    window.reset();
    EXPECT_TRUE(bar.isNull());
    EXPECT_FALSE(Vuz::Engine::instance()->isRegistered("DazorezBar"));
}
