// The price chart's marks on a real database: the marked portfolio's orders and operations, the
// candlestick patterns and the outdated-data warning.

#include "ChartDatabase.h"
#include "ChartTestData.h"
#include "support/TempDir.h"

#include "controller/candlesticks_patterns/MorningStarPattern.h"
#include "model/Information.h"
#include "model/InformationSet.h"
#include "model/PortfolioOperation.h"
#include "model/Stock.h"
#include "model/gui/QwtQuotationDataRangeWrapper.h"
#include "model/StopLoss.h"
#include "model/TakeProfit.h"
#include "model/Workspace.h"
#include "utilities/Clock.h"
#include "view/charts/CandlestickItem.h"
#include "view/charts/InformationItem.h"
#include "view/charts/PortfolioTransactionItem.h"
#include "view/charts/StockChart.h"
#include "vuz/Engine.h"
#include "vuz/events/NameEvents.h"

#include <qwt_plot_marker.h>

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QDate>
#include <cmath>
#include <QToolTip>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;
using namespace Dazorez::test;

namespace {

class MarksChart : private DatabaseFirst, private InImagesFolder, public StockChart
{
public:
    MarksChart() { resize(800, 500); }
    // The news of a stock of the test's own on the loaded series.
    void showNewsOf(const std::shared_ptr<Stock>& stock)
    {
        _InformationItem->setData(QwtQuotationDataRangeWrapper(_QuotationData), stock);
        setXAxisRange(_XAxisRange, false);
    }
    void replot() override
    {
        ++replots;
        StockChart::replot();
    }
    int replots = 0;
};

void post(Vuz::MessagePtr event)
{
    Vuz::Engine::instance()->postEvent(std::move(event));
    Vuz::Engine::instance()->processMessages();
    Vuz::Engine::instance()->processMessages();
}

std::shared_ptr<PortfolioOperation> operation(int type, const std::string& portfolio, int amount, float price,
                                              const std::string& date)
{
    return std::make_shared<PortfolioOperation>(type, portfolio, "ZNACZNIKI", "ZNK", price, amount, 0.0f, "",
                                                boost::gregorian::from_simple_string(date), "shrs");
}

TEST(StockChartPortfolioMarks, OrdersAndOperationsOfTheMarkedPortfolio)
{
    QuotationDataServer& db = chartDatabase();
    const std::string id = chartQuotations().addInstrument("shrs", "ZNACZNIKI", "ZNK");
    // Weekdays 2014-05-05 (Monday) … 2014-05-16: bar 1 is Tuesday 6th, bar 5 Monday 12th, bar 7 the 14th.
    chartQuotations().addBars("shrs", id, "2014-05-05", 10);
    const std::string index = chartQuotations().addInstrument("inds", "WIGZNK");
    chartQuotations().addBars("inds", index, "2014-05-05", 3);
    const std::string portfolio = db.addPortfolio("Znaczniki", "");
    const std::string other = db.addPortfolio("Inny portfel", "");
    ASSERT_FALSE(db.addPortfolioOperation(operation(0, portfolio, 100, 10.0f, "2014-05-06"), false).empty());
    ASSERT_FALSE(db.addPortfolioOperation(operation(0, portfolio, 300, 12.0f, "2014-05-06"), false).empty());
    ASSERT_FALSE(db.addPortfolioOperation(operation(0, portfolio, 50, 15.0f, "2014-05-10"), false).empty()); // Saturday
    ASSERT_FALSE(db.addPortfolioOperation(operation(1, portfolio, 200, 14.0f, "2014-05-14"), false).empty());
    const boost::gregorian::date day(2014, 5, 6);
    db.addTakeProfit(std::make_shared<TakeProfit>(portfolio, "ZNACZNIKI", "ZNK", 20.5f, 100, 0.0f, day, "shrs", false,
                                                  false, false, "", false),
                     false, false);
    db.addStopLoss(std::make_shared<StopLoss>(portfolio, "ZNACZNIKI", "ZNK", 8.25f, 100, 0.0f, day, "shrs", false,
                                              false, false, "", false),
                   false, false);

    MarksChart chart;
    chart.setMarkedPortfolio(portfolio);
    chart.setShareData("ZNACZNIKI", "ZNK");
    chart.setXAxisRange(-1, true);
    chart.setPortfolioTransactionsVisible(true);
    chart.setHistoryTransactionsVisible(true);
    chart.grab();

    const struct
    {
        const std::vector<QwtPlotMarker*>& lines;
        const char* label;
        QColor colour;
        double price;
    } orders[] = {{chart.takeProfitLines(), "TP: 20.5", QColor(Qt::darkGreen), 20.5},
                  {chart.stopLossLines(), "SL: 8.25", QColor(Qt::red), 8.25}};
    for (const auto& order : orders) {
        ASSERT_EQ(order.lines.size(), 1u) << order.label;
        const QwtPlotMarker& line = *order.lines[0];
        EXPECT_EQ(line.label().text(), order.label);
        EXPECT_EQ(line.linePen().color(), order.colour);
        EXPECT_EQ(line.linePen().style(), Qt::DashLine);
        EXPECT_EQ(line.lineStyle(), QwtPlotMarker::HLine);
        EXPECT_DOUBLE_EQ(line.yValue(), order.price);
    }

    // Buys: 100 @ 10 and 300 @ 12 on one day; the Saturday buy on Monday's bar at its own price.
    const auto& buys = chart.historyBuysItem()->groups();
    ASSERT_EQ(buys.size(), 2u);
    EXPECT_EQ(buys.at(1).count, 2);
    EXPECT_FLOAT_EQ(buys.at(1).price, 11.5f);
    EXPECT_EQ(buys.at(5).count, 1);
    EXPECT_FLOAT_EQ(buys.at(5).price, 15.0f);
    EXPECT_EQ(buys.at(5).dates, std::vector<std::string>({"2014-05-10"}));
    const auto& sells = chart.historySellsItem()->groups();
    ASSERT_EQ(sells.size(), 1u);
    EXPECT_FLOAT_EQ(sells.at(7).price, 14.0f);
    // Still held after the sale of 200, first in first out: 200 of the 12.00 buy and the 50 at 15.
    const auto& cost = chart.transactionItem()->costGroups();
    ASSERT_EQ(cost.size(), 2u);
    EXPECT_FLOAT_EQ(cost.at(1).price, 12.0f);
    EXPECT_FLOAT_EQ(cost.at(5).price, 15.0f);

    // The same name again, another portfolio's news: nothing changes, nothing is drawn again.
    chart.replots = 0;
    chart.setMarkedPortfolio(portfolio);
    ASSERT_FALSE(db.addPortfolioOperation(
                       std::make_shared<PortfolioOperation>(0, other, "ZNACZNIKI", "ZNK", 9.0f, 10, 0.0f, "",
                                                            boost::gregorian::date(2014, 5, 8), "shrs"),
                       false)
                     .empty());
    post(std::make_shared<EvtPortfolioContentChanged>(other));
    post(std::make_shared<EvtTakeProfitListChanged>(other));
    EXPECT_EQ(chart.replots, 0);
    // A buy in the marked portfolio shows after its event.
    ASSERT_FALSE(db.addPortfolioOperation(operation(0, portfolio, 10, 9.0f, "2014-05-08"), false).empty());
    post(std::make_shared<EvtPortfolioContentChanged>(portfolio));
    EXPECT_EQ(chart.replots, 1);
    chart.grab();
    ASSERT_EQ(chart.historyBuysItem()->groups().size(), 3u);
    EXPECT_FLOAT_EQ(chart.historyBuysItem()->groups().at(3).price, 9.0f);

    // An index has no positions: its load removes the lines and shows no arrows.
    chart.setIndexData("WIGZNK");
    chart.setXAxisRange(-1, true);
    chart.grab();
    EXPECT_TRUE(chart.takeProfitLines().empty());
    EXPECT_TRUE(chart.stopLossLines().empty());
    EXPECT_TRUE(chart.historyBuysItem()->groups().empty());

    chart.setTakeProfitVisible(false);
    EXPECT_FALSE(Workspace::instance()->getParam<bool>("ta_show_tp"));
    chart.setStopLossVisible(true);
    EXPECT_TRUE(Workspace::instance()->getParam<bool>("ta_show_sl"));
}

TEST(StockChartPatternMarks, TheCandlesCarryTheMatchesWhileSwitchedOn)
{
    MarksChart chart;
    const Bar plain{50, 55, 45, 50};
    // A morning star on bars 1 … 3.
    chart.setPortfolioValueData(quotations({plain, {100, 100.5f, 89.5f, 90}, {85, 86, 85, 86}, {89, 96, 75, 96}, plain}),
                                false);
    auto expectStar = [&] {
        ASSERT_TRUE(chart.candlestickItem()->matchResult());
        const IndicatorSearch::QueryMatch match = chart.candlestickItem()->matchResult()->matchAt(3);
        EXPECT_EQ(match.first, 1);
        EXPECT_EQ(match.end, 4);
        EXPECT_TRUE(dynamic_cast<const CandlesticksPatterns::MorningStarPattern*>(match.matcher.get()));
    };
    expectStar();
    chart.replots = 0;
    chart.setCandlestickPatternsVisible(false);
    EXPECT_FALSE(chart.candlestickItem()->matchResult());
    chart.setCandlestickPatternsVisible(true);
    expectStar();
    EXPECT_EQ(chart.replots, 2);
}

// ----- the outdated-data warning -----

const char* const TextA = "<body style=\"width:200px; font-weight:bold; color:#f00;\">Dane nieaktualne - sprawdź czy "
                          "ten walor jest nadal notowany</body>";
const char* const TextB = "<body style=\"width:200px; font-weight:bold; color:#f00;\">Dane nieaktualne - wkrótce "
                          "aktualizacja (po 18:15)</body>";
const char* const TextC =
    "<body style=\"width:200px; font-weight:bold; color:#f00;\">Dane nieaktualne - wkrótce aktualizacja</body>";
const char* const TextD = "<body style=\"width:200px; font-weight:bold; color:#f00;\">Dane nieaktualne - czekaj na "
                          "zakończenie sesji</body>";

TEST(StockChartOutdatedWarning, TheLastBarTheNewestSessionAndTheTimeChooseTheText)
{
    // The newest share session is the newest date of all shares: the cases come in the order of
    // their sessions, each adding its own, later than any other test's.
    const struct
    {
        const char* lastBar;
        const char* session;
        const char* now; // Warsaw, winter time
        const char* text;
    } cases[] = {
        {"2045-01-03", "2045-01-03", "2045-01-04 08:30:00", nullptr}, // Tuesday bar, Wednesday
        {"2045-01-03", "2045-01-03", "2045-01-04 09:00:00", TextD},
        {"2045-01-03", "2045-01-03", "2045-01-04 12:00:00", TextD},
        {"2045-01-03", "2045-01-03", "2045-01-04 17:30:00", TextD},
        {"2045-01-03", "2045-01-03", "2045-01-04 17:45:00", TextB},
        {"2045-01-09", "2045-01-09", "2045-01-11 12:00:00", TextC}, // Monday bar, Wednesday
        {"2045-01-13", "2045-01-13", "2045-01-14 12:00:00", nullptr}, // Friday bar, Saturday
        {"2045-01-13", "2045-01-13", "2045-01-15 12:00:00", nullptr}, // Sunday
        {"2045-01-13", "2045-01-13", "2045-01-16 10:00:00", TextD},   // Monday
        {"2045-01-13", "2045-01-13", "2045-01-17 10:00:00", TextC},   // Tuesday
        {"2045-01-19", "2045-01-19", "2045-01-21 12:00:00", TextC},   // Thursday bar, Saturday
        {"2045-01-19", "2045-01-19", "2045-01-22 12:00:00", TextC},   // Sunday
        {"2045-01-23", "2045-01-27", "2045-01-28 03:00:00", TextA},   // session four days later
        {"2045-01-23", "2045-01-27", "2045-01-30 08:00:00", TextA},
        {"2045-02-01", "2045-02-01", "2045-02-01 20:00:00", nullptr}, // bar dated today
    };
    chartDatabase();
    const std::string anchor = chartQuotations().addInstrument("shrs", "SESJA2045", "SSJ");
    std::string lastSession;
    QTabBar bar;
    bar.addTab("Analiza techniczna");
    MarksChart chart;
    chart.setWarningTabBar(&bar, 0);
    QPointer<QWidget> previous;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lastBar) + " at " + c.now);
        if (lastSession != c.session) {
            chartQuotations().addBar("shrs", anchor, c.session, 10, 11, 9, 10);
            lastSession = c.session;
        }
        const FixedClockScope clock(boost::posix_time::time_from_string(c.now) - boost::posix_time::hours(1));
        chart.setPortfolioValueData(datedQuotations({"2044-12-01", c.lastBar}), false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(previous.isNull()) << "the replaced button is deleted";
        auto* button = qobject_cast<QPushButton*>(bar.tabButton(0, QTabBar::LeftSide));
        if (!c.text) {
            EXPECT_EQ(button, nullptr);
            continue;
        }
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.text));
        EXPECT_TRUE(button->isFlat());
        EXPECT_EQ(button->maximumSize(), QSize(20, 20));
        EXPECT_FALSE(button->icon().isNull());
        previous = button;
    }

    // A click shows the tool tip.
    const FixedClockScope clock(boost::posix_time::time_from_string("2045-02-02 12:00:00"));
    chart.setPortfolioValueData(datedQuotations({"2045-01-31"}), false);
    auto* button = qobject_cast<QPushButton*>(bar.tabButton(0, QTabBar::LeftSide));
    ASSERT_NE(button, nullptr);
    bar.show();
    button->click();
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8(TextC));
    QToolTip::hideText();

    // Without a series there is nothing to warn about.
    chart.setPortfolioValueData(datedQuotations({}), false);
    EXPECT_EQ(bar.tabButton(0, QTabBar::LeftSide), nullptr);
}

// ----- all of it at once -----

TEST(StockChartScreenshot, OverlaysAndMarksTogether)
{
    QuotationDataServer& db = chartDatabase();
    const std::string id = chartQuotations().addInstrument("shrs", "OBRAZEK", "OBR");
    std::vector<std::string> dates;
    QDate day(2014, 1, 2);
    for (int i = 0; i < 160; ++i) {
        while (day.dayOfWeek() > 5)
            day = day.addDays(1);
        dates.push_back(day.toString("yyyy-MM-dd").toStdString());
        const double base = 40 + 8 * std::sin(i / 9.0) + 3 * std::sin(i / 2.3);
        double open = base + ((i * 37) % 11 - 5) * 0.3;
        double close = base + ((i * 53) % 13 - 6) * 0.3;
        double high = std::max(open, close) + 0.3 + (i % 4) * 0.4;
        double low = std::min(open, close) - 0.3 - ((i + 2) % 5) * 0.4;
        // A bullish engulfing pair and a hammer among them.
        if (i == 120 || i == 121 || i == 145) {
            const double at[3][4] = {{41, 41.2, 37.8, 38}, {37.5, 41.7, 37.3, 41.5}, {35, 35.65, 33.5, 35.6}};
            const double* bar = at[i == 120 ? 0 : i == 121 ? 1 : 2];
            open = bar[0], high = bar[1], low = bar[2], close = bar[3];
        }
        chartQuotations().addBar("shrs", id, dates.back(), open, high, low, close);
        day = day.addDays(1);
    }
    const std::string portfolio = db.addPortfolio("Obrazek", "");
    db.addPortfolioOperation(std::make_shared<PortfolioOperation>(0, portfolio, "OBRAZEK", "OBR", 36.0f, 100, 0.0f, "",
                                                                  boost::gregorian::from_simple_string(dates[100]), "shrs"),
                             false);
    db.addPortfolioOperation(std::make_shared<PortfolioOperation>(0, portfolio, "OBRAZEK", "OBR", 38.0f, 300, 0.0f, "",
                                                                  boost::gregorian::from_simple_string(dates[100]), "shrs"),
                             false);
    db.addPortfolioOperation(std::make_shared<PortfolioOperation>(0, portfolio, "OBRAZEK", "OBR", 41.0f, 50, 0.0f, "",
                                                                  boost::gregorian::from_simple_string(dates[118]), "shrs"),
                             false);
    db.addPortfolioOperation(std::make_shared<PortfolioOperation>(1, portfolio, "OBRAZEK", "OBR", 46.0f, 150, 0.0f, "",
                                                                  boost::gregorian::from_simple_string(dates[135]), "shrs"),
                             false);
    db.addTakeProfit(std::make_shared<TakeProfit>(portfolio, "OBRAZEK", "OBR", 52.0f, 100, 0.0f,
                                                  boost::gregorian::date(2014, 6, 2), "shrs", false, false, false, "", false),
                     false, false);
    db.addStopLoss(std::make_shared<StopLoss>(portfolio, "OBRAZEK", "OBR", 31.5f, 100, 0.0f,
                                              boost::gregorian::date(2014, 6, 2), "shrs", false, false, false, "", false),
                   false, false);
    auto stock = std::make_shared<Stock>(id, "OBRAZEK", "OBR", "shrs");
    stock->setData();
    int newsId = 1;
    for (size_t bar : {104u, 104u, 104u, 122u, 140u, 151u})
        stock->getInformationSet()->addInformation(
            std::make_shared<Information>(stock, newsId++, "ESPI", "", "Raport", dates[bar] + " 10:00:00"), false);

    const FixedClockScope clock(boost::posix_time::time_from_string(dates.back() + " 11:00:00")
                                + boost::posix_time::hours(24));
    QTabWidget window;
    auto* chart = new MarksChart;
    window.addTab(chart, QString::fromUtf8("Analiza techniczna"));
    window.addTab(new QWidget, QString::fromUtf8("Portfel"));
    window.resize(1200, 720);
    chart->setWarningTabBar(window.tabBar(), 0);
    configureEveryOverlay(*chart);
    chart->setMarkedPortfolio(portfolio);
    chart->setPlotType(1);
    chart->setLinearScale();
    chart->setShareData("OBRAZEK", "OBR");
    chart->setXAxisRange(90, true);
    chart->showNewsOf(stock);
    for (auto show : {&StockChart::setBollingerVisible, &StockChart::setDonchianVisible, &StockChart::setIchimokuVisible,
                      &StockChart::setInformationVisible, &StockChart::setPortfolioTransactionsVisible,
                      &StockChart::setHistoryTransactionsVisible, &StockChart::setEma1Visible,
                      &StockChart::setEma2Visible, &StockChart::setEma3Visible, &StockChart::setSma1Visible,
                      &StockChart::setSma2Visible, &StockChart::setSma3Visible, &StockChart::setAma1Visible,
                      &StockChart::setAma2Visible, &StockChart::setAma3Visible})
        (chart->*show)(true);
    window.show();
    QCoreApplication::processEvents();
    chart->replot();
    EXPECT_NE(window.tabBar()->tabButton(0, QTabBar::LeftSide), nullptr);
    ASSERT_TRUE(chart->candlestickItem()->matchResult());
    EXPECT_EQ(chart->candlestickItem()->matchResult()->matchAt(121).first, 120);
    EXPECT_EQ(chart->candlestickItem()->matchResult()->matchAt(145).first, 145);
    const QString shot = QString(DZ_TEST_BINARY_DIR) + "/price-chart-marks.png";
    EXPECT_TRUE(window.grab().save(shot));
}

} // namespace
