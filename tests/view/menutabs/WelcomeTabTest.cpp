#include "view/menutabs/WelcomeTab.h"
#include "platform/gui/ProgramStyle.h"
#include "view/menutabs/NewsDialogWebView.h"

#include "../AlertsFixture.h"
#include "../MainWindowTestSupport.h"
#include "../charts/ChartDatabase.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/Clock.h"
#include "view/widgets/ThrobberGroupBox.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"

#include "network/DataDownloader.h"
#include "network/DownloadThreads.h"
#include "network/ServerManager.h"
#include "network/ServiceSettings.h"
#include "../support/Screenshot.h"
#include "../support/TextInk.h"
#include "support/EventCounter.h"
#include "support/Polling.h"
#include "support/TempDir.h"
#include "support/TestService.h"

#include "ui_WelcomePage.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <set>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollArea>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QWebView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Dazorez;
using namespace Dazorez::Testing;
using boost::posix_time::ptime;
using boost::posix_time::time_from_string;

namespace {

// The program's own font size for the life of the object, so that widths are the program's.
class ProgramFont
{
public:
    ProgramFont() : _Previous(QApplication::font())
    {
        QFont font = _Previous;
        font.setPixelSize(11);
        QApplication::setFont(font);
    }
    ~ProgramFont() { QApplication::setFont(_Previous); }

private:
    QFont _Previous;
};

// Warsaw is two hours ahead of UTC in May.
ptime warsawMay(const char* text)
{
    return time_from_string(text) - boost::posix_time::hours(2);
}

TEST(SessionClock, CountdownAndDateLineThroughTheWeek)
{
    struct Case {
        const char* warsaw;
        bool inSession;
        const char* countdown;
    };
    // 2014-05-07 is a Wednesday.
    const Case cases[] = {
        {"2014-05-07 08:59:30", false, "00:00:30"},
        {"2014-05-07 09:00:00", false, "00:00:00"},
        {"2014-05-07 09:00:01", true, "08:04:59"},
        {"2014-05-07 12:00:00", true, "05:05:00"},
        {"2014-05-07 17:05:00", true, "00:00:00"},
        {"2014-05-07 17:05:01", false, "15:54:59"},
        {"2014-05-09 17:05:01", false, "63:54:59"},
        {"2014-05-09 18:00:00", false, "63:00:00"},
        {"2014-05-10 10:00:00", false, "47:00:00"},
        {"2014-05-11 10:00:00", false, "23:00:00"},
        {"2014-05-11 20:00:00", false, "13:00:00"},
        {"2014-05-05 07:30:00", false, "01:30:00"},
    };
    for (const Case& c : cases) {
        const SessionClock clock = sessionClockAt(time_from_string(c.warsaw));
        EXPECT_EQ(clock.inSession, c.inSession) << c.warsaw;
        EXPECT_EQ(clock.countdown.toStdString(), c.countdown) << c.warsaw;
    }
    EXPECT_EQ(sessionClockAt(time_from_string("2014-05-05 07:30:00")).date, QString::fromUtf8("Poniedziałek, 5 maja 2014"));
    EXPECT_EQ(sessionClockAt(time_from_string("2015-12-20 07:03:09")).date, QString::fromUtf8("Niedziela, 20 grudnia 2015"));
    EXPECT_EQ(sessionClockAt(time_from_string("2015-12-20 07:03:09")).time, QString("07:03:09"));
}

// The welcome page alone over the program's test database, its intraday tables emptied first.
class WelcomeTabStatistics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::chartDatabase();
        _Database = QuotationDataServer::instance();
        for (const char* table : {"shares_intraday_quotations", "indices_intraday_quotations",
                                  "futures_intraday_quotations", "world_indices_intraday_quotations",
                                  "currency_intraday_quotations"})
            _Database->execute(__LINE__, std::string("DELETE FROM ") + table + ";");
        _Page.setupUi(&_Tab);
        _Tab.setPage(&_Page, _Database);
    }
    void TearDown() override { Clock::useSystemTime(); }

    void at(const char* warsaw)
    {
        Clock::setUniversalTime(warsawMay(warsaw));
        _Tab.updateSessionCountdown();
    }

    std::string add(const char* table, const std::string& values)
    {
        return (*_Database->execute(__LINE__, std::string("INSERT INTO ") + table + " VALUES (" + values + ");")->row(0))["id"];
    }
    void share(const std::string& name, const std::string& date, const std::string& change, const std::string& turnover)
    {
        const std::string id = (*_Database->execute(__LINE__, "INSERT INTO shares (name, ticker, is_archived) VALUES ('"
                                                                  + name + "', '" + name.substr(0, 3) + "', 'FALSE');")
                                     ->row(0))["id"];
        _Database->execute(__LINE__, "INSERT INTO shares_intraday_quotations (idShare, current_price, net_change, "
                                     "percentage_change, volume, turnover, open, high, low, date, time) VALUES ("
                                         + id + ", 10.5, 0, " + change + ", 5, " + turnover + ", 10, 11, 9, '" + date
                                         + "', '17:00:00');");
    }
    void index(const char* kind, const std::string& name, const std::string& date, const std::string& change)
    {
        const bool world = std::string(kind) == "world";
        const std::string id =
            (*_Database->execute(__LINE__, world ? "INSERT INTO world_indices (name, type) VALUES ('" + name + "', 'usa');"
                                                 : "INSERT INTO indices (name, is_archived) VALUES ('" + name + "', 'FALSE');")
                  ->row(0))["id"];
        _Database->execute(__LINE__, std::string("INSERT INTO ") + (world ? "world_indices" : "indices")
                                         + "_intraday_quotations (idIndex, current_price, net_change, percentage_change, "
                                           "open, high, low, date, time) VALUES ("
                                         + id + ", 2400.5, 1, " + change + ", 1, 1, 1, '" + date + "', '16:30:00');");
    }
    void currency(const std::string& name, const std::string& date, const std::string& change)
    {
        const std::string id =
            (*_Database->execute(__LINE__, "INSERT INTO currency (name) VALUES ('" + name + "');")->row(0))["id"];
        _Database->execute(__LINE__, "INSERT INTO currency_intraday_quotations (idCurrency, bid_price, "
                                     "bid_percentage_change, ask_price, ask_percentage_change, date, time) VALUES ("
                                         + id + ", 4.1875, " + change + ", 4.2, 0, '" + date + "', '10:15:00');");
    }

    static std::string textOf(QLabel* label) { return label->text().toStdString(); }
    std::string cell(QTableWidget* table, int row, int col)
    {
        return table->item(row, col) ? table->item(row, col)->text().toStdString() : "<none>";
    }
    static QColor colourOf(QLabel* label) { return label->palette().color(QPalette::WindowText); }

    std::shared_ptr<QuotationDataServer> _Database;
    WelcomeTab _Tab;
    Ui::WelcomePage _Page;
};

TEST_F(WelcomeTabStatistics, ClockLabelsFollowTheWarsawClock)
{
    at("2014-05-05 07:30:00");
    EXPECT_EQ(_Page.currentDateLabel->text(), QString::fromUtf8("Poniedziałek, 5 maja 2014"));
    EXPECT_EQ(textOf(_Page.currentTimeLabel), "07:30:00");
    EXPECT_EQ(_Page.sessionStatusLabel->text(), QString::fromUtf8("Do rozpoczęcia sesji pozostało:"));
    EXPECT_EQ(textOf(_Page.timeToSessionLabel), "01:30:00");
    EXPECT_FALSE(_Tab.isSessionInProgress());
    at("2014-05-07 12:00:00");
    EXPECT_EQ(_Page.sessionStatusLabel->text(), QString::fromUtf8("Do końca sesji pozostało:"));
    EXPECT_EQ(textOf(_Page.timeToSessionLabel), "05:05:00");
    EXPECT_TRUE(_Tab.isSessionInProgress());
}

// A hidden page shows nothing, and a shown one is brought up to date once a second (its clock
// lines and the width of the indices' column), however often it is asked.
TEST_F(WelcomeTabStatistics, TicksUpdateThePageOnlyWhileItIsShownAndOnceASecond)
{
    const ptime start = warsawMay("2014-05-05 07:30:00");
    Clock::setUniversalTime(start);
    _Tab.updateSessionCountdownOnTick();
    EXPECT_NE(textOf(_Page.currentTimeLabel), "07:30:00");

    _Tab.show();
    EXPECT_EQ(textOf(_Page.currentTimeLabel), "07:30:00");
    _Page.indicesGroupBox->setMinimumWidth(1);
    Clock::setUniversalTime(start + boost::posix_time::milliseconds(600));
    _Tab.updateSessionCountdownOnTick();
    EXPECT_EQ(_Page.indicesGroupBox->minimumWidth(), 1);

    Clock::setUniversalTime(start + boost::posix_time::seconds(1));
    _Tab.updateSessionCountdownOnTick();
    EXPECT_EQ(textOf(_Page.currentTimeLabel), "07:30:01");
    EXPECT_EQ(textOf(_Page.timeToSessionLabel), "01:29:59");
    EXPECT_EQ(_Page.indicesGroupBox->minimumWidth(), _Page.sessionSummaryScrollArea->width() / 3);

    _Tab.hide();
    Clock::setUniversalTime(start + boost::posix_time::seconds(5));
    _Tab.updateSessionCountdownOnTick();
    EXPECT_EQ(textOf(_Page.currentTimeLabel), "07:30:01");
    // Shown again, it shows now at once.
    _Tab.show();
    EXPECT_EQ(textOf(_Page.currentTimeLabel), "07:30:05");
}

// The page's own timer runs only while the page is shown, aimed at the next turn of the second,
// and its tick shows the new second.
TEST_F(WelcomeTabStatistics, CountdownTimerAimsAtTheTurnOfTheSecondWhileShown)
{
    const ptime start = warsawMay("2014-05-05 07:30:00") + boost::posix_time::milliseconds(900);
    Clock::setUniversalTime(start);
    const QList<QTimer*> timers = _Tab.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(timers.size(), 1);
    QTimer* timer = timers.front();
    EXPECT_FALSE(timer->isActive());

    _Tab.show();
    EXPECT_EQ(textOf(_Page.currentTimeLabel), "07:30:00");
    ASSERT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);

    Clock::setUniversalTime(start + boost::posix_time::milliseconds(100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(_Page.currentTimeLabel) == "07:30:01"; }, 5000));
    EXPECT_EQ(textOf(_Page.timeToSessionLabel), "01:29:59");
    // The clock stands at the turn: the next one is a whole second away.
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);

    _Tab.hide();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(WelcomeTabStatistics, FridaysFiguresAreBlankInTheLastTwoHoursBeforeMondaysSession)
{
    for (int i = 0; i < 10; ++i)
        share("UP" + std::to_string(i), "2014-05-02", "1.5", "1000");
    for (int i = 0; i < 5; ++i)
        share("DOWN" + std::to_string(i), "2014-05-02", "-2.25", "500");
    _Page.lastQuotationsStatsLabel->setText("before");
    _Page.turnoverGroupBox->showThrobber();

    at("2014-05-05 07:30:00");
    _Tab.fillSessionStatistics(nullptr);
    EXPECT_EQ(textOf(_Page.growthLabel), "");
    EXPECT_EQ(textOf(_Page.noChangeLabel), "");
    EXPECT_EQ(textOf(_Page.dropLabel), "");
    EXPECT_EQ(_Page.growthProgressBar->value(), 0);
    EXPECT_EQ(_Page.dropProgressBar->value(), 0);
    EXPECT_EQ(textOf(_Page.turnoverLabel), "-");
    EXPECT_EQ(textOf(_Page.lastQuotationsStatsLabel), "before");
    for (QTableWidget* table : {_Page.topBestTableWidget, _Page.topWorstTableWidget, _Page.topBestTurnoverTableWidget})
        for (int row = 1; row <= 5; ++row)
            for (int col = 0; col < table->columnCount(); ++col)
                EXPECT_EQ(cell(table, row, col), "-") << row << "," << col;
    EXPECT_TRUE(_Page.turnoverGroupBox->throbberLabel()->isHidden());

    // Two hours and a minute before the opening the same data are shown as Friday's.
    at("2014-05-05 06:59:00");
    _Tab.fillSessionStatistics(nullptr);
    EXPECT_EQ(textOf(_Page.lastQuotationsStatsLabel), "Statystyki sesji z 2014-05-02");
    EXPECT_EQ(textOf(_Page.growthLabel), "10");
    EXPECT_EQ(textOf(_Page.noChangeLabel), "0");
    EXPECT_EQ(textOf(_Page.dropLabel), "5");
    // 10/15 and 5/15 of 100, truncated.
    EXPECT_EQ(_Page.growthProgressBar->value(), 66);
    EXPECT_EQ(_Page.noChangeProgressBar->value(), 0);
    EXPECT_EQ(_Page.dropProgressBar->value(), 33);
    EXPECT_EQ(_Page.turnoverLabel->text(), QString::fromUtf8("12\u00a0500 zł"));
    EXPECT_EQ(cell(_Page.topWorstTableWidget, 1, 1), "-2,25%");
    EXPECT_EQ(cell(_Page.topWorstTableWidget, 1, 2), "10,5");
    EXPECT_EQ(cell(_Page.topWorstTableWidget, 1, 3), "17:00:00");
    EXPECT_EQ(_Page.topWorstTableWidget->item(1, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(_Page.topBestTableWidget->item(1, 2)->foreground().color(), QColor(0, 200, 0));
}

TEST_F(WelcomeTabStatistics, TodaysSessionHeadingTopTablesAndTurnoverInThousands)
{
    share("ALFA", "2014-05-07", "3.5", "1234567");
    share("BETA", "2014-05-07", "0", "2000");
    share("GAMMA", "2014-05-07", "-1", "999");
    share("OLD", "2014-05-06", "9", "50000000");
    for (QTableWidget* table : {_Page.topBestTableWidget, _Page.topWorstTableWidget})
        for (int col = 0; col < 4; ++col)
            table->setItem(4, col, new QTableWidgetItem("kept"));
    _Page.topBestTableWidget->item(0, 0)->setText("caption");

    at("2014-05-07 12:00:00");
    _Tab.fillSessionStatistics(nullptr);
    EXPECT_EQ(textOf(_Page.lastQuotationsStatsLabel), "Statystyki dzisiejszej sesji");
    EXPECT_EQ(textOf(_Page.growthLabel), "1");
    EXPECT_EQ(textOf(_Page.noChangeLabel), "1");
    EXPECT_EQ(textOf(_Page.dropLabel), "1");
    EXPECT_EQ(_Page.growthProgressBar->value(), 33);
    EXPECT_EQ(_Page.turnoverLabel->text(), QString::fromUtf8("1\u00a0237\u00a0566 zł"));
    EXPECT_EQ(cell(_Page.topBestTableWidget, 0, 0), "caption");
    EXPECT_EQ(cell(_Page.topBestTableWidget, 1, 0), "ALFA (ALF)");
    EXPECT_EQ(cell(_Page.topBestTableWidget, 1, 1), "3,5%");
    EXPECT_EQ(cell(_Page.topBestTableWidget, 3, 0), "GAMMA (GAM)");
    // Only three shares on the newest date: the fourth row keeps what it had.
    EXPECT_EQ(cell(_Page.topBestTableWidget, 4, 0), "kept");
    EXPECT_EQ(cell(_Page.topWorstTableWidget, 1, 0), "GAMMA (GAM)");
    EXPECT_EQ(cell(_Page.topBestTurnoverTableWidget, 1, 0), "ALFA (ALF)");
    EXPECT_EQ(cell(_Page.topBestTurnoverTableWidget, 1, 1), "1\u00a0234");
    EXPECT_EQ(cell(_Page.topBestTurnoverTableWidget, 1, 2), "3,5%");
    EXPECT_EQ(cell(_Page.topBestTurnoverTableWidget, 1, 3), "10,5");
    EXPECT_EQ(cell(_Page.topBestTurnoverTableWidget, 1, 4), "17:00:00");
    EXPECT_EQ(cell(_Page.topBestTurnoverTableWidget, 2, 1), "2");
    EXPECT_EQ(_Page.topBestTurnoverTableWidget->item(2, 2)->foreground().color(), QColor(140, 140, 140));
}

TEST_F(WelcomeTabStatistics, TopTablesShowEveryColumnInsideTheirBoxes)
{
    // Names as long as the market's longest, with the program's font, on a page as wide as the
    // welcome page of a 1280-pixel window.
    ProgramFont font;
    for (int i = 0; i < 5; ++i) {
        share("PRZEDSIĘBIORSTWO ŚWIĘTOKRZYSKIE " + std::to_string(i), "2014-05-07", std::to_string(i + 1) + ".25",
              "987654321");
        share("ZAKŁADY PRZEMYSŁU ODZIEŻOWEGO " + std::to_string(i), "2014-05-07", "-" + std::to_string(i + 1) + ".75",
              "123456789");
    }
    _Tab.resize(1270, 860);
    _Tab.show();
    const std::pair<QTableWidget*, int> tables[] = {
        {_Page.topBestTurnoverTableWidget, 5}, {_Page.topBestTableWidget, 4}, {_Page.topWorstTableWidget, 4}};

    at("2014-05-07 12:00:00");
    _Tab.fillSessionStatistics(nullptr);
    QCoreApplication::processEvents();
    std::vector<int> filledWidths;
    for (const auto& table : tables) {
        SCOPED_TRACE(table.first->objectName().toStdString());
        QWidget* box = table.first->parentWidget();
        const int right = table.first->geometry().left() + table.first->horizontalHeader()->length();
        EXPECT_LE(right, box->contentsRect().right()) << "the last column is cut off";
        EXPECT_GE(table.first->width(), table.first->horizontalHeader()->length());
        EXPECT_GT(table.first->columnWidth(table.second - 1), 0);
        filledWidths.push_back(box->minimumWidth());
    }
    // The page is narrower than the dashboard now: it scrolls instead of cutting.
    EXPECT_GT(_Page.scrollAreaWidgetContents->width(), _Page.sessionSummaryScrollArea->viewport()->width());

    // Short names give the room back.
    _Database->execute(__LINE__, "DELETE FROM shares_intraday_quotations;");
    for (const char* name : {"ABC", "DEF", "GHI", "JKL", "MNO"})
        share(name, "2014-05-07", "1", "1000");
    _Tab.fillSessionStatistics(nullptr);
    for (std::size_t i = 0; i < filledWidths.size(); ++i)
        EXPECT_LT(tables[i].first->parentWidget()->minimumWidth(), filledWidths[i])
            << tables[i].first->objectName().toStdString();
}

TEST_F(WelcomeTabStatistics, AnEmptyDayOutsideTheMorningShowsZeros)
{
    at("2014-05-07 12:00:00");
    _Tab.fillSessionStatistics(nullptr);
    EXPECT_EQ(textOf(_Page.growthLabel), "0");
    EXPECT_EQ(textOf(_Page.noChangeLabel), "0");
    EXPECT_EQ(textOf(_Page.dropLabel), "0");
    EXPECT_EQ(_Page.growthProgressBar->value(), 0);
    EXPECT_EQ(_Page.noChangeProgressBar->value(), 0);
    EXPECT_EQ(_Page.dropProgressBar->value(), 0);
    EXPECT_EQ(_Page.turnoverLabel->text(), QString::fromUtf8("0 zł"));
}

TEST_F(WelcomeTabStatistics, PolishIndicesAndTheFuturesRow)
{
    index("pl", "WIG20", "2014-05-07", "1.25");
    index("pl", "WIG", "2014-05-07", "-0.5");
    _Page.futureNameLabel->setText("old name");
    _Page.futureChangeLabel->setText("old change");
    _Page.indicesGroupBox->showThrobber();

    at("2014-05-07 12:00:00");
    _Tab.fillPolishIndices(nullptr);
    EXPECT_EQ(textOf(_Page.wig20ChangeLabel), "1,25%");
    EXPECT_EQ(textOf(_Page.wig20ValueLabel), "2\u00a0400,5");
    EXPECT_EQ(textOf(_Page.wig20TimeLabel), "16:30:00");
    EXPECT_EQ(colourOf(_Page.wig20ChangeLabel), QColor(0, 200, 0));
    EXPECT_EQ(colourOf(_Page.wigValueLabel), QColor(255, 0, 0));
    EXPECT_EQ(textOf(_Page.wig30ChangeLabel), "-");
    EXPECT_EQ(textOf(_Page.respectTimeLabel), "-");

    // No WIG20 futures row: the labels keep their texts, the box stops spinning all the same.
    _Tab.fillFuturesRow(nullptr);
    EXPECT_EQ(textOf(_Page.futureNameLabel), "old name");
    EXPECT_EQ(textOf(_Page.futureChangeLabel), "old change");
    EXPECT_TRUE(_Page.indicesGroupBox->throbberLabel()->isHidden());

    const std::string near = (*_Database->execute(__LINE__, "INSERT INTO futures (name, type, is_archived) VALUES ('FW20M14', 'indx', 'FALSE');")->row(0))["id"];
    const std::string far = (*_Database->execute(__LINE__, "INSERT INTO futures (name, type, is_archived) VALUES ('FW20U14', 'indx', 'FALSE');")->row(0))["id"];
    for (const auto& row : {std::make_pair(near, "'2014-06-20', 2401, 0.75"), std::make_pair(far, "'2014-09-19', 2390, 0.5")})
        _Database->execute(__LINE__, "INSERT INTO futures_intraday_quotations (idFuture, maturity_date, current_price, "
                                     "percentage_change, date, time) VALUES (" + row.first + ", " + row.second
                                         + ", '2014-05-07', '12:00:00');");
    _Tab.fillFuturesRow(nullptr);
    EXPECT_EQ(textOf(_Page.futureNameLabel), "FW20M14");
    EXPECT_EQ(textOf(_Page.futureChangeLabel), "0,75%");
    EXPECT_EQ(textOf(_Page.futureValueLabel), "2\u00a0401,0");

    // Before Monday's session with only Wednesday's index rows everything is blank.
    at("2014-05-12 08:00:00");
    _Tab.fillPolishIndices(nullptr);
    EXPECT_EQ(textOf(_Page.wig20ChangeLabel), "-");
    _Tab.fillFuturesRow(nullptr);
    EXPECT_EQ(textOf(_Page.futureNameLabel), "FW20M14");
    EXPECT_EQ(textOf(_Page.futureValueLabel), "-");
}

TEST_F(WelcomeTabStatistics, AmericanIndicesWaitForTheSessionWhileEuropeanOnesShowTodaysRows)
{
    for (const char* name : {"SP500", "NASDAQ", "FTSE", "DAX"})
        index("world", name, "2014-05-05", "0.5");
    index("world", "CAC", "2014-05-02", "-0.5");

    at("2014-05-05 07:30:00");
    _Tab.fillWorldIndices(nullptr);
    EXPECT_EQ(textOf(_Page.sp500ChangeLabel), "-");
    EXPECT_EQ(textOf(_Page.nasdaqValueLabel), "-");
    EXPECT_EQ(textOf(_Page.ftseChangeLabel), "0,5%");
    EXPECT_EQ(textOf(_Page.daxValueLabel), "2\u00a0400,5");
    // The newest date is today, so a European row of Friday is shown as it is.
    EXPECT_EQ(textOf(_Page.cacChangeLabel), "-0,5%");

    at("2014-05-05 10:00:00");
    _Tab.fillWorldIndices(nullptr);
    EXPECT_EQ(textOf(_Page.sp500ChangeLabel), "0,5%");
    EXPECT_EQ(textOf(_Page.nasdaqTimeLabel), "16:30:00");
}

TEST_F(WelcomeTabStatistics, ACurrencyOlderThanTheNewestRateIsBlank)
{
    currency("EUR/USD", "2014-05-05", "0.25");
    currency("EUR/PLN", "2014-05-02", "-0.1");
    currency("USD/PLN", "2014-05-05", "0");
    at("2014-05-05 07:30:00");
    _Tab.fillCurrencies(nullptr);
    EXPECT_EQ(textOf(_Page.currencyDateLabel), "2014-05-05");
    EXPECT_EQ(textOf(_Page.eurUsdChangeLabel), "0,25%");
    EXPECT_EQ(textOf(_Page.eurUsdValueLabel), "4,1875");
    EXPECT_EQ(textOf(_Page.eurUsdTimeLabel), "10:15:00");
    EXPECT_EQ(textOf(_Page.eurPlnChangeLabel), "-");
    EXPECT_EQ(textOf(_Page.chfPlnValueLabel), "-");
    EXPECT_EQ(colourOf(_Page.usdPlnChangeLabel), QColor(140, 140, 140));
}

class WelcomeTabInWindow : public MainWindowFixture
{
};

TEST_F(WelcomeTabInWindow, RefreshButtonOnlyForAManualRefresh)
{
    for (const char* value : {static_cast<const char*>(nullptr), "automatically", "manually"}) {
        if (value)
            _Options->set("refresh_quotation", value);
        auto window = initializedWindow();
        EXPECT_EQ(window->refreshStatsPushButton->isHidden(), value && std::string(value) == "automatically")
            << (value ? value : "absent");
        EXPECT_TRUE(window->exchangeGroupBox->throbberLabel()->isHidden());
    }
}

// A refresh shows every quotation box as busy; each box stops when its own quotations come, and
// the rest when the refresh ends, also when it brought them nothing.
TEST_F(WelcomeTabInWindow, BoxesStopShowingARefreshWhenItsQuotationsComeOrItEnds)
{
    auto window = initializedWindow();
    const std::vector<ThrobberGroupBox*> boxes{window->turnoverGroupBox,        window->topBestShareGroupBox,
                                               window->topWorstShareGroupBox,   window->topBestTurnoverGroupBox,
                                               window->indicesGroupBox,         window->foreignIndicesGroupBox,
                                               window->exchangeGroupBox};
    auto busy = [&boxes] {
        std::vector<bool> shown;
        for (ThrobberGroupBox* box : boxes)
            shown.push_back(!box->throbberLabel()->isHidden());
        return shown;
    };
    Vuz::Engine::instance()->postEvent(std::make_shared<EvtStartQuotationsUpdate>());
    deliverQueuedInWhole();
    EXPECT_EQ(busy(), std::vector<bool>(7, true));

    Vuz::Engine::instance()->postEvent(std::make_shared<EvtWorldIndicesQuotationsChanged>());
    deliverQueuedInWhole();
    EXPECT_EQ(busy(), (std::vector<bool>{true, true, true, true, true, false, true}));

    Vuz::Engine::instance()->postEvent(std::make_shared<EvtFinishQuotationsUpdate>());
    deliverQueuedInWhole();
    EXPECT_EQ(busy(), std::vector<bool>(7, false));
}

// The clock changes every second. Each new time repaints its two labels and asks no layout around
// them for room: such a request climbs to the page's splitter and the tab widgets, which lay out
// and repaint whole. Every time of the day, and a countdown of up to 99 hours, fits the labels.
// The clock's row fills its own background in the window's colour, so that a tick repaints the row
// and its labels and none of the containers and tab frames behind them.
TEST_F(WelcomeTabInWindow, TheClockTicksWithoutLayingThePageOutAgain)
{
    class Painted : public QObject
    {
    public:
        std::set<std::string> names;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                names.insert(object->objectName().toStdString());
            return false;
        }
    };
    // The program's style and font: the row's colour is the one the window shows in that style.
    const ProgramLook look;
    auto window = initializedWindow();
    window->resize(1280, 800);
    window->show();
    WelcomeTab* welcome = window->optionsWelcomeTab;
    window->optionsTabWidget->setCurrentWidget(welcome);
    // 10:00:00 in Warsaw, in the session: the status line keeps its text for the seconds below.
    const FixedClockScope clock(warsawMay("2014-05-07 10:00:00"));
    welcome->updateSessionCountdown();
    // Showing the window lays it out and paints it over several passes: until a pass paints nothing.
    Painted painted;
    qApp->installEventFilter(&painted);
    for (int pass = 0; pass < 100; ++pass) {
        painted.names.clear();
        QCoreApplication::processEvents();
        if (pass >= 10 && painted.names.empty())
            break;
    }
    painted.names.clear();

    Testing::EventCounter requests(QEvent::LayoutRequest);
    for (QWidget* widget : {window->currentTimeLabel->parentWidget(), static_cast<QWidget*>(window->welcomeTabSplitter),
                            static_cast<QWidget*>(welcome), static_cast<QWidget*>(window->optionsTabWidget)})
        widget->installEventFilter(&requests);
    for (int second = 1; second <= 3; ++second) {
        Clock::advance(boost::posix_time::seconds(1));
        welcome->updateSessionCountdownOnTick();
        QCoreApplication::processEvents();
    }
    qApp->removeEventFilter(&painted);
    EXPECT_EQ(window->currentTimeLabel->text().toStdString(), "10:00:03");
    EXPECT_EQ(window->timeToSessionLabel->text().toStdString(), "07:04:57");
    EXPECT_EQ(requests.count, 0);
    QWidget* row = window->currentTimeLabel->parentWidget();
    EXPECT_EQ(painted.names, (std::set<std::string>{row->objectName().toStdString(), "currentTimeLabel", "timeToSessionLabel"}));

    // No band: the row shows the colour of the page round it (the page's margin, which the
    // window's own background fills).
    const QImage shot = window->grab().toImage();
    const QRect countdown = window->timeToSessionLabel->geometry();
    const QPoint inRow = row->mapTo(window.get(), QPoint(countdown.right() + 3, countdown.center().y()));
    const QPoint inMargin = welcome->mapTo(window.get(), QPoint(2, 2));
    EXPECT_EQ(QColor(shot.pixel(inRow)), QColor(shot.pixel(inMargin)));
    EXPECT_EQ(QColor(shot.pixel(inMargin)), window->palette().color(QPalette::Window));

    for (QLabel* label : {window->currentTimeLabel, window->timeToSessionLabel}) {
        const QFontMetrics metrics(label->font());
        for (char digit = '0'; digit <= '9'; ++digit) {
            const QString pair(2, QLatin1Char(digit));
            const QString text = pair + ':' + pair + ':' + pair;
            EXPECT_LE(metrics.horizontalAdvance(text), label->contentsRect().width())
                << label->objectName().toStdString() << " " << text.toStdString();
        }
    }
    for (QWidget* widget : {window->currentTimeLabel->parentWidget(), static_cast<QWidget*>(window->welcomeTabSplitter),
                            static_cast<QWidget*>(welcome), static_cast<QWidget*>(window->optionsTabWidget)})
        widget->removeEventFilter(&requests);
}

// The date line is a bare label in a row as high as its bold font; the accent over the "Ś" of
// "Środa" rises above that and was cut to a stub. Every row of the text's ink is on the page.
TEST_F(WelcomeTabInWindow, TheDateLineKeepsTheAccentsOfItsCapitals)
{
    ProgramFont font;
    auto window = initializedWindow();
    window->resize(1280, 800);
    window->show();
    window->optionsTabWidget->setCurrentWidget(window->optionsWelcomeTab);
    // Wednesday 16 December 2026, 10:00 in Warsaw (09:00 universal time).
    const FixedClockScope clock(boost::posix_time::time_from_string("2026-12-16 09:00:00"));
    window->optionsWelcomeTab->updateSessionCountdown();
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();

    QLabel* date = window->currentDateLabel;
    ASSERT_EQ(date->text(), QString::fromUtf8("Środa, 16 grudnia 2026"));
    const QColor text = date->palette().color(QPalette::WindowText);
    const QColor background = date->palette().color(QPalette::Window);
    const QImage image = date->grab().toImage();
    EXPECT_EQ(unclippedTextRows(date->font(), date->text(), text, background),
              textInkIn(image, image.rect(), text, background).textRows);
    saveScreenshot(*window->currentDateLabel->parentWidget(), "WelcomeTab-date-line");
}

// The page's form gives its containers a light grey selection, on which the white selected text
// (of the news panes' pages among others) could not be read: every widget of the page selects in
// the program's colours, active or not, while the form's greys stay.
TEST_F(WelcomeTabInWindow, EveryWidgetOfThePageSelectsInTheProgramsColours)
{
    const QString style = QApplication::style()->objectName();
    QApplication::setStyle(new ProgramStyle(QStyleFactory::create(QStringLiteral("Plastique"))));
    auto window = initializedWindow();
    QWidget* page = window->optionsWelcomeTab;
    QList<QWidget*> widgets = page->findChildren<QWidget*>();
    widgets.prepend(page);
    for (QWidget* widget : widgets) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_EQ(QColor(0x31, 0x6a, 0xc5), widget->palette().color(group, QPalette::Highlight))
                << widget->objectName().toStdString() << " group " << group;
            EXPECT_EQ(QColor(Qt::white), widget->palette().color(group, QPalette::HighlightedText))
                << widget->objectName().toStdString() << " group " << group;
        }
    }
    EXPECT_EQ(QColor(234, 233, 233), window->statsStackedWidget->palette().color(QPalette::Active, QPalette::Window));
    EXPECT_EQ(QColor(51, 153, 255), window->statsStackedWidget->palette().color(QPalette::Disabled, QPalette::Highlight));
    window.reset();
    QApplication::setStyle(style);
}

// The manual refresh over our test service.
class WelcomeTabRefresh : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(_Service.start()) << _Service.errorString().toStdString();
        // The page reads the newest quotations of the shared database: only what this test's
        // refresh brings may be there, not the rows, of any date, other tests stored.
        for (const char* table : {"shares_intraday_quotations", "newconnect_intraday_quotations",
                                  "indices_intraday_quotations", "futures_intraday_quotations",
                                  "world_indices_intraday_quotations", "currency_intraday_quotations",
                                  "etf_intraday_quotations"})
            _Database->query(__LINE__, std::string("DELETE FROM ") + table + ";");
        ServiceSettings settings;
        settings.hosts = {_Service.host().toStdString()};
        settings.port = _Service.port();
        settings.caFile = _Service.caCertificatePath().toStdString();
        _Downloader = std::make_unique<DataDownloader>(
            DataDownloader::Services{_Database, _Options, std::make_shared<ServerManager>(settings)});
        _Downloader->setIdentityProvider([] { return ServiceIdentity{"test@dazorez.test", "S3CR3TSID"}; });
    }

    void makeWindow()
    {
        _Window = initializedWindow();
        _Window->optionsWelcomeTab->setRefreshDownloader(_Downloader.get());
    }

    int requestsTo(const char* file) const
    {
        int n = 0;
        for (const RecordedRequest& request : _Service.requests())
            n += request.path == QByteArray("/dazorez/service/api/") + file ? 1 : 0;
        return n;
    }

    TestService _Service;
    std::unique_ptr<DataDownloader> _Downloader;
    std::unique_ptr<RecordingWindow> _Window;
};

TEST_F(WelcomeTabRefresh, AClickRefreshesIndicesSharesFuturesWorldIndicesAndEtfs)
{
    makeWindow();
    _Window->refreshStatsPushButton->click();
    RefreshQuotationThread* thread = _Window->optionsWelcomeTab->currentRefreshThread();
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(thread->wait(60000));
    for (const char* file : {"get_indices_quotations_since.php", "get_shares_quotations_since.php",
                             "get_futures_quotations_since.php", "get_world_indices_quotations_since.php",
                             "get_etf_quotations_since.php"})
        EXPECT_EQ(requestsTo(file), 1) << file;
    for (const char* file : {"get_newconnect_shares_quotations_since.php", "get_currency_quotations_since.php"})
        EXPECT_EQ(requestsTo(file), 0) << file;
}

TEST_F(WelcomeTabRefresh, ASecondClickStopsTheRunningRefreshFirst)
{
    makeWindow();
    _Service.setFailure(QStringLiteral("/dazorez/service/api/get_shares_quotations_since.php"), TestService::Stall, 1,
                        20000);
    _Window->refreshStatsPushButton->click();
    // Polled without running the event loop: the window's once-a-second status read-out would make
    // the program's own downloader, which cannot live beside the test's.
    ASSERT_TRUE(waitUntil([this] { return requestsTo("get_shares_quotations_since.php") > 0; }, 30000));
    RefreshQuotationThread* first = _Window->optionsWelcomeTab->currentRefreshThread();
    ASSERT_TRUE(first->isRunning());

    QElapsedTimer clock;
    clock.start();
    _Window->refreshStatsPushButton->click();
    // The stalled transfer was cut short, not waited out.
    EXPECT_LT(clock.elapsed(), 10000);
    RefreshQuotationThread* second = _Window->optionsWelcomeTab->currentRefreshThread();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->wait(60000));
    EXPECT_EQ(requestsTo("get_shares_quotations_since.php"), 2);

    // With nothing running, stopping does nothing.
    _Window->optionsWelcomeTab->terminateRefresh();
    EXPECT_EQ(_Window->optionsWelcomeTab->currentRefreshThread(), second);
}

} // namespace

namespace {

// The three pages filled from the test service's data, saved for a person to look at.
TEST_F(WelcomeTabRefresh, PagesFilledFromTheServiceLookRight)
{
    // The service's newest trading day, during the session.
    FixedClockScope clock(time_from_string("2013-05-17 10:30:00"));
    ScopedCurrentDir images(std::string(DZ_TEST_SOURCE_DIR) + "/../resources");
    RefreshQuotationThread refresh(_Downloader.get());
    refresh.setQuotationKinds(0x7f);
    refresh.start();
    ASSERT_TRUE(refresh.wait(60000));
    const std::string share = (*_Database->getShareList(false)->row(0))["name"];
    const std::string ticker = (*_Database->getShareList(false)->row(0))["ticker"];
    DownloadSelectedEodThread eod(_Downloader.get());
    eod.setParameters(share, ticker, "shrs", false, true, false);
    eod.start();
    ASSERT_TRUE(eod.wait(60000));
    // The window's status read-out makes the program's own downloader, which cannot live beside
    // the test's.
    _Downloader.reset();

    // The pictures show the program's proportions.
    ProgramFont font;
    auto window = std::make_unique<PageWindow>();
    window->initialize(_Database, _Options);
    window->resize(1280, 960);
    window->show();
    WelcomeTab* welcome = window->optionsWelcomeTab;
    welcome->updateSessionCountdown();
    welcome->fillSessionStatistics(nullptr);
    welcome->fillPolishIndices(nullptr);
    welcome->fillFuturesRow(nullptr);
    welcome->fillWorldIndices(nullptr);
    welcome->fillCurrencies(nullptr);
    window->optionsTabWidget->setCurrentWidget(welcome);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->lastQuotationsStatsLabel->text().toStdString(), "Statystyki dzisiejszej sesji");
    saveScreenshot(*window, "welcome-page-filled");

    window->optionsTabWidget->setCurrentWidget(window->optionsQuotationsTab);
    QCoreApplication::processEvents();
    saveScreenshot(*window, "quotations-page");

    _Options->set("offline_mode", "1");
    window->shareListFilterComboBox->setCurrentText("Akcje");
    window->selectShareListItem(share, ticker, "shrs");
    QCoreApplication::processEvents();
    EXPECT_EQ(window->optionsTabWidget->currentWidget(), window->optionsTaTab);
    saveScreenshot(*window, "chart-page-with-a-share");
    window.reset();
}

} // namespace

namespace {

// The day's change the service sent for an instrument of a quotation reply.
double servedChange(const QByteArray& reply, const char* name)
{
    const QString body = QString::fromUtf8(TestService::bodyOf(reply));
    const QRegularExpression item(QStringLiteral("<DzItem name=\"%1\"[^>]*percentage_change=\"([^\"]*)\"")
                                      .arg(QRegularExpression::escape(QString::fromUtf8(name))));
    const QRegularExpressionMatch match = item.match(body);
    return match.hasMatch() ? match.captured(1).toDouble() : -1000.0;
}

// Every index and world index of the welcome page is one the services quote under that name, so
// after a refresh no row reads "-".
TEST_F(WelcomeTabRefresh, EveryIndexRowShowsTheServicesQuotation)
{
    FixedClockScope clock(time_from_string("2013-05-17 10:30:00"));
    ScopedCurrentDir images(std::string(DZ_TEST_SOURCE_DIR) + "/../resources");
    RefreshQuotationThread refresh(_Downloader.get());
    refresh.setQuotationKinds(0x7f);
    refresh.start();
    ASSERT_TRUE(refresh.wait(60000));
    _Downloader.reset();
    const QByteArray indices = _Service.get("/dazorez/service/api/get_indices_quotations_since.php");
    const QByteArray world = _Service.get("/dazorez/service/api/get_world_indices_quotations_since.php");

    auto window = std::make_unique<PageWindow>();
    window->initialize(_Database, _Options);
    WelcomeTab* welcome = window->optionsWelcomeTab;
    welcome->updateSessionCountdown();
    welcome->fillPolishIndices(nullptr);
    welcome->fillWorldIndices(nullptr);
    const struct
    {
        const char* name;
        QLabel* change;
        QLabel* value;
        const QByteArray& reply;
    } rows[] = {
        {"WIG20", window->wig20ChangeLabel, window->wig20ValueLabel, indices},
        {"WIG30", window->wig30ChangeLabel, window->wig30ValueLabel, indices},
        {"MWIG40", window->wig40ChangeLabel, window->wig40ValueLabel, indices},
        {"SWIG80", window->wig80ChangeLabel, window->wig80ValueLabel, indices},
        {"RESPECT", window->respectChangeLabel, window->respectValueLabel, indices},
        {"WIG", window->wigChangeLabel, window->wigValueLabel, indices},
        {"SP500", window->sp500ChangeLabel, window->sp500ValueLabel, world},
        {"NASDAQ", window->nasdaqChangeLabel, window->nasdaqValueLabel, world},
        {"FTSE", window->ftseChangeLabel, window->ftseValueLabel, world},
        {"DAX", window->daxChangeLabel, window->daxValueLabel, world},
        {"CAC", window->cacChangeLabel, window->cacValueLabel, world},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const double served = servedChange(row.reply, row.name);
        ASSERT_GT(served, -100.0) << "the service quotes no such index";
        const QString change = row.change->text();
        ASSERT_TRUE(change.endsWith('%')) << change.toStdString();
        // Read back as a Polish reader reads them.
        const QLocale polish(QLocale::Polish, QLocale::Poland);
        EXPECT_NEAR(served, polish.toDouble(change.chopped(1)), 0.005);
        EXPECT_GT(polish.toDouble(row.value->text()), 0.0) << row.value->text().toStdString();
    }
    window.reset();
}

} // namespace

namespace {

class WelcomeTabPanes : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(_Service.start()) << _Service.errorString().toStdString();
        _Options->set(ServiceSettings::CaFileKey, _Service.caCertificatePath().toStdString());
    }

    // Loads the news pane's page from the web site and waits for the view to finish.
    bool loadNews(PageWindow& window, bool* loaded)
    {
        QSignalSpy finished(window.dazorezNewsWebView, &QWebView::loadFinished);
        window.dazorezNewsWebView->load(QUrl(QString::fromStdString(makerPageAddress(*_Options, "/dz_news_standard/"))));
        if (finished.isEmpty() && !finished.wait(30000))
            return false;
        *loaded = finished.first().first().toBool();
        return true;
    }

    TestService _Service;
};

// The pane shows the web site's page; a page that fails ends the pane's progress bar all the same.
TEST_F(WelcomeTabPanes, APaneShowsTheSitesPageAndAFailedPageStopsItsProgressBar)
{
    _Options->set("web_host", "127.0.0.1:" + std::to_string(_Service.port()));
    auto window = std::make_unique<PageWindow>();
    window->initialize(_Database, _Options);
    window->show();
    bool loaded = false;
    ASSERT_TRUE(loadNews(*window, &loaded));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(QString::fromUtf8("Aktualności Dazorez"), window->dazorezNewsWebView->title());
    EXPECT_TRUE(window->dazorezNewsProgressBar->isHidden());

    // Nothing listens on port 1 of this machine: the connection is refused.
    _Options->set("web_host", "127.0.0.1:1");
    ASSERT_TRUE(loadNews(*window, &loaded));
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(window->dazorezNewsProgressBar->isHidden());
    window.reset();
}

// The three news panes verify the site's certificate against the CA the settings name: without it
// the service's own certificate is refused before any request reaches it; with it the page loads.
TEST_F(WelcomeTabPanes, NewsPanesRefuseACertificateFromACaTheProgramDoesNotTrust)
{
    _Options->set("web_host", "127.0.0.1:" + std::to_string(_Service.port()));
    const struct
    {
        const char* path;
        NewsDialogWebView* PageWindow::*view;
        const char* title;
    } panes[] = {
        {"/dz_news_standard/", &PageWindow::dazorezNewsWebView, "Aktualności Dazorez"},
        {"/dz_comments/", &PageWindow::stockMarketCommentWebView, "Komentarz giełdowy"},
        {"/dz_nc_comments/", &PageWindow::newconnectCommentWebView, "Komentarz NewConnect"},
    };
    for (const bool trusted : {false, true}) {
        // The views take the CA file when the page is set up.
        _Options->set(ServiceSettings::CaFileKey, trusted ? _Service.caCertificatePath().toStdString() : "");
        auto window = std::make_unique<PageWindow>();
        window->initialize(_Database, _Options);
        window->show();
        for (const auto& pane : panes) {
            SCOPED_TRACE(std::string(pane.path) + (trusted ? " trusted" : " untrusted"));
            ASSERT_TRUE(_Service.clearRequests());
            QWebView* view = (*window).*pane.view;
            QSignalSpy finished(view, &QWebView::loadFinished);
            view->load(QUrl(QString::fromStdString(makerPageAddress(*_Options, pane.path))));
            ASSERT_TRUE(!finished.isEmpty() || finished.wait(30000));
            EXPECT_EQ(trusted, finished.first().first().toBool());
            // Refused, the view shows its own failure page, never the site's.
            EXPECT_EQ(trusted, view->title() == QString::fromUtf8(pane.title)) << view->title().toStdString();
            std::vector<QByteArray> targets;
            for (const RecordedRequest& request : _Service.requests())
                targets.push_back(request.target);
            EXPECT_EQ(trusted ? std::vector<QByteArray>{pane.path} : std::vector<QByteArray>{}, targets);
        }
        window.reset();
    }
}

} // namespace
