#include "ChartDatabase.h"
#include "ChartTestData.h"
#include "support/MessageBoxRecorder.h"

#include "model/QuotationData.h"
#include "model/gui/QwtDataRangeWrapper.h"
#include "view/charts/CandlestickItem.h"
#include "view/charts/LineItem.h"
#include "view/charts/OHLCBackgroundItem.h"
#include "view/charts/OHLCItem.h"
#include "view/charts/PercentageScale.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/PriceScaleDraw.h"
#include "view/charts/StockChart.h"
#include "vuz/Engine.h"
#include "vuz/events/NameEvents.h"

#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace Dazorez;
using namespace Dazorez::Charts;
using namespace Dazorez::test;

namespace {

// A price chart that records the calls of the operations that the drawings, overlays and marks
// bring, and counts its replots.
class RecordingChart : private DatabaseFirst, public StockChart
{
public:
    RecordingChart() { resize(800, 500); }

    void replot() override
    {
        ++replots;
        StockChart::replot();
    }
    int calls(const std::string& name) const
    {
        auto it = _Calls.find(name);
        return it == _Calls.end() ? 0 : it->second;
    }
    void clearCalls() { _Calls.clear(); }

    // An overlay line with values of the test's own, shown.
    void showEma(const std::vector<float>& values, int offset)
    {
        _Ema1Line->setData(QwtDataRangeWrapper(series(values, offset)));
        _Ema1Line->setVisible(true);
    }

    // Three overlay lines with value labels; the second hidden.
    void addThreeLabelledLines()
    {
        LineItem* lines[] = {_Ema1Line, _Ema2Line, _Ema3Line};
        for (int i = 0; i < 3; ++i) {
            lines[i]->setData(QwtDataRangeWrapper(series({1.5f, 2.25f + i, 3.125f}, 10)));
            lines[i]->setVisible(i != 1);
            addValueLabel(lines[i], "EMA" + std::to_string(i + 1) + ":");
        }
    }

    int replots = 0;

protected:
    void loadUserMarkers() override { ++_Calls["loadUserMarkers"]; }
    void closeUserMarkerSettings() override { ++_Calls["closeUserMarkerSettings"]; }
    void drawTakeProfitLines() override { ++_Calls["drawTakeProfitLines"]; }
    void drawStopLossLines() override { ++_Calls["drawStopLossLines"]; }
    void refreshTransactionMarks() override { ++_Calls["refreshTransactionMarks"]; }
    void refreshHistoryTransactionMarks() override { ++_Calls["refreshHistoryTransactionMarks"]; }
    void updateOutdatedWarning() override { ++_Calls["updateOutdatedWarning"]; }

private:
    std::map<std::string, int> _Calls;
};

// The two scroll bars of a page, counting the signals they send.
class ScrollBars
{
public:
    ScrollBars()
    {
        horizontal.setMaximum(1000000);
        QObject::connect(&horizontal, &QScrollBar::valueChanged, [this] { ++emitted; });
        QObject::connect(&horizontal, &QScrollBar::rangeChanged, [this] { ++emitted; });
        QObject::connect(&vertical, &QScrollBar::valueChanged, [this] { ++emitted; });
    }
    void attachTo(StockChart& chart) { chart.setScrollBars(&horizontal, &vertical); }

    QScrollBar horizontal{Qt::Horizontal};
    QScrollBar vertical{Qt::Vertical};
    int emitted = 0;
};

std::shared_ptr<QuotationData> barsOf(const std::vector<Bar>& bars)
{
    return quotations(bars);
}

std::pair<double, double> windowOf(const LineItem* line)
{
    const QwtData* data = line->data();
    return {data->x(0), data->x(data->size() - 1)};
}

std::pair<double, double> priceAxis(const StockChart& chart)
{
    const QwtScaleDiv& div = chart.axisScaleDiv(QwtPlot::yRight);
    return {div.lowerBound(), div.upperBound()};
}

// ----- the visible window -----

TEST(StockChartWindow, RangeScrollAndMarginGiveTheVisibleBars)
{
    struct Case
    {
        const char* title;
        int bars;
        int range;
        bool margin;
        double visibleMin, visibleMax;
        double lineFrom, lineTo;
        // The time axis: half a bar more at each end (and the margin), so that the first and the
        // last bar are drawn whole; -1 where it has no bounds of its own.
        double axisFrom, axisTo;
        int penWidth;
        double xScroll;
        // The horizontal scroll bar: nothing to scroll when every bar, or every bar from one
        // on, is shown.
        int barMaximum;
    };
    const Case cases[] = {
        {"28 of 500", 500, 28, false, 471, 499, 470, 499, 470.5, 499.5, 2, 0, 471},
        {"more than there are", 100, 130, false, 0, 99, 0, 99, -0.5, 99.5, 2, 0, 0},
        {"all bars", 300, -1, false, 0, 299, 0, 299, -0.5, 299.5, 1, 0, 0},
        {"right margin", 500, 99, true, 400, 499, 399, 499, 399.5, 518.5, 2, 0, 400},
        // A window of one bar: the axis library gives such a scale no bounds of its own.
        {"from a bar past the newest", 300, -400, false, 299, 299, 298, 299, -1, -1, 2, 0, 0},
        {"from bar 100", 300, -101, false, 100, 299, 99, 299, 99.5, 299.5, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ScrollBars bars;
        RecordingChart chart;
        bars.attachTo(chart);
        chart.setRightMargin(c.margin);
        chart.setPortfolioValueData(flatQuotations(c.bars), false);
        chart.setXAxisRange(c.range, false);

        double min = -1, max = -1;
        chart.getVisibleInterval(min, max);
        EXPECT_EQ(min, c.visibleMin);
        EXPECT_EQ(max, c.visibleMax);
        EXPECT_EQ(windowOf(chart.closeLine()), std::make_pair(c.lineFrom, c.lineTo));
        const QwtScaleDiv& x = chart.axisScaleDiv(QwtPlot::xBottom);
        if (c.axisTo >= 0) {
            EXPECT_EQ(x.lowerBound(), c.axisFrom);
            EXPECT_EQ(x.upperBound(), c.axisTo);
        }
        EXPECT_EQ(chart.closeLine()->pen().width(), c.penWidth);
        EXPECT_EQ(chart.xScroll(), c.xScroll);
        EXPECT_EQ(bars.emitted, 0) << "scroll bars are set with their signals blocked";
        EXPECT_EQ(bars.horizontal.maximum(), c.barMaximum);
    }
}

TEST(StockChartWindow, ScrollingMovesTheWindowAndKeepsTheBarsInStep)
{
    ScrollBars bars;
    RecordingChart chart;
    bars.attachTo(chart);
    chart.setPortfolioValueData(flatQuotations(500), false);
    chart.setXAxisRange(28, false);
    EXPECT_EQ(bars.horizontal.maximum(), 471);
    EXPECT_EQ(bars.horizontal.value(), 471);
    EXPECT_EQ(bars.horizontal.pageStep(), 28) << "the handle is as long as the visible bars";

    // Scrolled 100 bars back: the newest shown bar is 399.
    chart.yAxisScrollChanged(30);
    chart.xAxisScrollChanged(371);
    double min = 0, max = 0;
    chart.getVisibleInterval(min, max);
    EXPECT_EQ(min, 371);
    EXPECT_EQ(max, 399);
    EXPECT_EQ(chart.xScroll(), 100);
    EXPECT_EQ(chart.yScroll(), 0) << "a horizontal scroll resets the vertical shift";
    EXPECT_EQ(windowOf(chart.closeLine()).first, 370.0);
    EXPECT_EQ(chart.axisScaleDiv(QwtPlot::xBottom).upperBound(), 399.5);
    EXPECT_EQ(bars.horizontal.value(), 371);

    chart.yAxisScrollChanged(-40);
    EXPECT_EQ(chart.xScroll(), 100) << "a vertical scroll keeps the horizontal one";
    EXPECT_EQ(chart.yScroll(), -40);
    EXPECT_EQ(bars.vertical.value(), -40 < bars.vertical.minimum() ? bars.vertical.minimum() : -40);
    EXPECT_EQ(bars.emitted, 0);
}

TEST(StockChartWindow, DrawingsReloadOnTheFirstRangeAndOnAWidthChangeAboveOneBar)
{
    RecordingChart chart;
    chart.setXAxisRange(50, true);
    EXPECT_EQ(chart.calls("loadUserMarkers"), 0) << "nothing loaded: the range is only stored";
    EXPECT_EQ(chart.getXAxisRange(), 50);
    EXPECT_EQ(chart.getQuotationCount(), 0);
    chart.xAxisScrollChanged(10); // before any load: nothing happens
    EXPECT_EQ(chart.xScroll(), 0);

    chart.setPortfolioValueData(flatQuotations(400), false);
    chart.clearCalls();
    chart.setXAxisRange(50, false);
    // The first range after a load draws the portfolio lines and loads the drawings; the width
    // also changed from 0 to 50.
    EXPECT_EQ(chart.calls("drawTakeProfitLines"), 1);
    EXPECT_EQ(chart.calls("drawStopLossLines"), 1);
    EXPECT_EQ(chart.calls("loadUserMarkers"), 2);

    struct Step
    {
        int range;
        int reloads;
    };
    const Step steps[] = {{51, 0}, {49, 1}, {50, 0}, {52, 1}, {52, 0}};
    for (const Step& s : steps) {
        chart.clearCalls();
        chart.setXAxisRange(s.range, false);
        EXPECT_EQ(chart.calls("loadUserMarkers"), s.reloads) << "range " << s.range;
        EXPECT_EQ(chart.calls("drawTakeProfitLines"), 0);
    }
    EXPECT_EQ(chart.replots, 0) << "the range leaves the replot to its caller";
}

// ----- the price axis -----

TEST(StockChartAutoscale, PriceAxisFitsTheVisibleBars)
{
    struct Case
    {
        const char* title;
        int scale; // 0 linear, 1 logarithmic
        std::vector<Bar> bars;
        std::vector<float> ema; // empty: no overlay
        int yScroll;
        double low, high;
    };
    const std::vector<Bar> tenToTwenty = {{12, 15, 10, 14}, {14, 20, 13, 18}, {18, 19, 11, 12}};
    const std::vector<Bar> flat = {{10, 10, 10, 10}, {10, 10, 10, 10}};
    const std::vector<Bar> zero = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    const Case cases[] = {
        {"linear", 0, tenToTwenty, {}, 0, 10, 20},
        {"log", 1, tenToTwenty, {}, 0, 10, 20},
        {"flat linear: lo ... 1.1 lo", 0, flat, {}, 0, 10, 11},
        {"flat log", 1, flat, {}, 0, 10, 11},
        {"overlay lowers, values below 0.009 do not", 0, tenToTwenty, {0.005f, 9.0f, 0.0f}, 0, 9, 20},
        {"overlay raises", 1, tenToTwenty, {0.0f, 0.0f, 25.0f}, 0, 10, 25},
        {"linear shifted up", 0, tenToTwenty, {}, 50, 12.5, 22.5},
        {"linear shifted down", 0, tenToTwenty, {}, -50, 7.5, 17.5},
        {"log shifted up", 1, tenToTwenty, {}, 50, 12.5, 25},
        {"log shifted down", 1, tenToTwenty, {}, -50, 8, 16},
        {"linear floor", 0, {{0.5f, 1, 0, 1}, {1, 1, 0.5f, 1}}, {}, 0, 0.01, 1.01},
        {"all zero, log", 1, zero, {}, 0, 0.01, 0.011},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        RecordingChart chart;
        if (c.scale == 0)
            chart.setLinearScale();
        chart.setPortfolioValueData(barsOf(c.bars), false);
        if (!c.ema.empty())
            chart.showEma(c.ema, 0);
        chart.setXAxisRange(-1, true);
        if (c.yScroll != 0)
            chart.yAxisScrollChanged(c.yScroll);
        const auto axis = priceAxis(chart);
        EXPECT_NEAR(axis.first, c.low, 1e-9);
        EXPECT_NEAR(axis.second, c.high, 1e-9);
        EXPECT_NEAR(chart.ySpan(), c.high - c.low, 1e-9);
    }
}

TEST(StockChartAutoscale, PercentageBaseIsTheFirstVisibleClose)
{
    std::vector<Bar> bars;
    for (int i = 0; i < 10; ++i)
        bars.push_back(Bar{10.0f + i, 11.0f + i, 9.0f + i, 10.5f + i});
    struct Case
    {
        int range;
        double base;
    };
    // Range 3 shows bars 6 … 9; the line starts one bar earlier, at 5, so its second point is
    // the first visible close. All bars start at bar 0 itself.
    const Case cases[] = {{-1, 10.5}, {3, 16.5}, {20, 10.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        RecordingChart chart;
        chart.setPortfolioValueData(barsOf(bars), false);
        chart.setPercentageScale();
        chart.setXAxisRange(c.range, false);
        auto* engine = dynamic_cast<PercentageScale*>(chart.axisScaleEngine(QwtPlot::yRight));
        auto* draw = dynamic_cast<PriceScaleDraw*>(chart.axisScaleDraw(QwtPlot::yRight));
        ASSERT_TRUE(engine && draw);
        EXPECT_EQ(engine->baseValue(), c.base);
        EXPECT_EQ(draw->baseValue(), c.base);
        EXPECT_TRUE(draw->percentageMode());
        EXPECT_EQ(chart.getScaleType(), 2);
    }
    RecordingChart chart;
    chart.setPercentageScale();
    chart.setLogScale();
    EXPECT_FALSE(dynamic_cast<PriceScaleDraw*>(chart.axisScaleDraw(QwtPlot::yRight))->percentageMode());
    EXPECT_EQ(chart.getScaleType(), 1);
}

TEST(StockChartPlotType, EachTypeShowsItsItems)
{
    struct Case
    {
        int type;
        bool line, ribbon, candles, ohlc;
    };
    const Case cases[] = {
        {1, false, false, true, false}, {2, false, false, false, true}, {0, true, true, false, false},
        {3, true, true, false, false}, // unknown: only stored, items as they were
    };
    RecordingChart chart;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        chart.setPlotType(c.type);
        EXPECT_EQ(chart.getPlotType(), c.type);
        EXPECT_EQ(chart.closeLine()->isVisible(), c.line);
        EXPECT_EQ(chart.priceRibbon()->isVisible(), c.ribbon);
        EXPECT_EQ(chart.candlestickItem()->isVisible(), c.candles);
        EXPECT_EQ(chart.ohlcItem()->isVisible(), c.ohlc);
    }
    EXPECT_EQ(chart.replots, 0);
}

// ----- on a database -----

TEST(StockChartDatabase, EveryKindLoadsItsSeries)
{
    struct Case
    {
        const char* source;
        const char* name;
        const char* ticker;
        int bars;
    };
    const Case cases[] = {
        {"shrs", "CHART SHARE", "CSH", 7}, {"inds", "CHART INDEX", "", 5}, {"ncon", "CHART NC", "CNC", 3},
        {"etf", "CHART ETF", "", 4},       {"futr", "CHART FUTURE", "", 6},
    };
    for (const Case& c : cases) {
        const std::string id = chartQuotations().addInstrument(c.source, c.name, c.ticker);
        chartQuotations().addBars(c.source, id, "2012-01-02", c.bars);
    }
    RecordingChart chart;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string source = c.source;
        chart.clearCalls();
        if (source == "shrs")
            chart.setShareData(c.name, c.ticker);
        else if (source == "inds")
            chart.setIndexData(c.name);
        else if (source == "ncon")
            chart.setNewConnectData(c.name, c.ticker);
        else if (source == "etf")
            chart.setEtfData(c.name);
        else
            chart.setFuturesData(c.name);
        EXPECT_EQ(chart.getQuotationCount(), c.bars);
        EXPECT_EQ(chart.getStockName(), c.name);
        EXPECT_EQ(chart.getStockTicker(), c.ticker);
        EXPECT_EQ(chart.getStockType(), source);
        EXPECT_TRUE(chart.noDataLabel()->isHidden());
        EXPECT_EQ(chart.calls("closeUserMarkerSettings"), 1);
        EXPECT_EQ(chart.calls("updateOutdatedWarning"), 1);
        // addBars gives close 10 + i: the line holds the closes.
        const QwtData* line = chart.closeLine()->data();
        ASSERT_EQ(line->size(), static_cast<size_t>(c.bars));
        EXPECT_EQ(line->y(c.bars - 1), 10 + c.bars - 1);
    }
}

TEST(StockChartDatabase, AnInstrumentWithoutBarsShowsTheNoDataLabel)
{
    chartQuotations().addInstrument("shrs", "CHART EMPTY", "CEM");
    chartQuotations().addBars("shrs", chartQuotations().addInstrument("shrs", "CHART FULL", "CFU"), "2012-01-02", 3);
    RecordingChart chart;
    chart.show(); // a hidden widget gets its resize events only when shown
    chart.resize(600, 400);
    chart.setShareData("CHART EMPTY", "CEM");
    const QLabel* label = chart.noDataLabel();
    ASSERT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QString::fromUtf8("Dane dla wybranego waloru są niedostępne."));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pointSize(), 26);
    EXPECT_EQ(label->styleSheet(), "color: #999999");
    EXPECT_EQ(label->x(), 600 / 2 - label->width() / 2);
    EXPECT_EQ(label->y(), 400 / 2 - label->height() / 2);

    chart.resize(900, 700);
    EXPECT_EQ(label->x(), 900 / 2 - label->width() / 2);
    EXPECT_EQ(label->y(), 700 / 2 - label->height() / 2);

    chart.setXAxisRange(40, true);
    EXPECT_EQ(chart.calls("loadUserMarkers"), 0);

    chart.setShareData("CHART FULL", "CFU");
    EXPECT_TRUE(label->isHidden());
}

TEST(StockChartDatabase, IntervalChangeOffersToCopyTheDailyDrawings)
{
    QuotationDataServer& db = chartDatabase();
    const std::string id = chartQuotations().addInstrument("shrs", "CHART INTERVAL", "CIN");
    chartQuotations().addBars("shrs", id, "2012-01-02", 30);
    const std::string otherId = chartQuotations().addInstrument("shrs", "CHART NO DRAWINGS", "CND");
    chartQuotations().addBars("shrs", otherId, "2012-01-02", 30);
    auto addDrawing = [&](int interval) {
        db.execute(__LINE__, "INSERT INTO user_markers (idShare, owner, type, source, interval) VALUES (" + id
                                 + ", -1, 2, 'shrs', " + std::to_string(interval) + ");");
    };
    addDrawing(-1);
    addDrawing(-3);

    Testing::ScopedMessageBoxRecorder boxes;
    RecordingChart chart;
    chart.setShareData("CHART INTERVAL", "CIN");

    chart.changeInterval(-1); // daily never asks
    EXPECT_TRUE(boxes->boxes().empty());
    chart.changeInterval(-3); // monthly has drawings of its own
    EXPECT_TRUE(boxes->boxes().empty());
    EXPECT_EQ(chart.getInterval(), -3);

    boxes->answerNext(false);
    chart.changeInterval(-2);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    const SystemMessageBoxContent box = boxes->boxes()[0];
    EXPECT_EQ(box.title, "Informacja");
    EXPECT_EQ(box.text, "Czy chcesz skopiować i skonwertować Twoją analizę z interwału dziennego do wybranego "
                        "interwału?\n\n(Naliza techniczna dla interwałów jest rozdzielona)");
    EXPECT_EQ(box.buttons, SystemMessageBoxContent::Buttons::YesNo);
    EXPECT_EQ(db.countUserMarkers("CHART INTERVAL", "CIN", "shrs", -2), 0) << "No copies nothing";

    boxes->answerNext(true);
    chart.changeInterval(-2);
    EXPECT_EQ(boxes->boxes().size(), 2u);
    EXPECT_EQ(db.countUserMarkers("CHART INTERVAL", "CIN", "shrs", -2), 1);

    chart.changeInterval(-2); // now the weekly interval has its drawing
    EXPECT_EQ(boxes->boxes().size(), 2u);

    chart.setShareData("CHART NO DRAWINGS", "CND");
    chart.changeInterval(-3); // no daily drawings: nothing to offer
    EXPECT_EQ(boxes->boxes().size(), 2u);
}

TEST(StockChartReceiver, NamesAndHandlersOfTheMarkedPortfolio)
{
    RecordingChart first;
    RecordingChart second;
    const std::string name = first.getName();
    ASSERT_EQ(name.rfind("StockChart", 0), 0u);
    EXPECT_EQ(second.getName(), "StockChart" + std::to_string(std::stoi(name.substr(10)) + 1));
    EXPECT_TRUE(Vuz::Engine::instance()->isRegistered(name));
    EXPECT_TRUE(Vuz::Engine::instance()->isRegistered(second.getName()));

    first.setMarkedPortfolio("#default");
    EXPECT_EQ(first.calls("drawTakeProfitLines"), 1);
    EXPECT_EQ(first.calls("drawStopLossLines"), 1);
    EXPECT_EQ(first.calls("refreshTransactionMarks"), 1);
    EXPECT_EQ(first.calls("refreshHistoryTransactionMarks"), 1);
    EXPECT_EQ(first.replots, 1);
    first.setMarkedPortfolio("#default"); // the same: nothing
    EXPECT_EQ(first.replots, 1);
    first.clearCalls();

    auto post = [](Vuz::MessagePtr event) {
        Vuz::Engine::instance()->postEvent(std::move(event));
        Vuz::Engine::instance()->processMessages();
        Vuz::Engine::instance()->processMessages();
    };
    post(std::make_shared<EvtTakeProfitListChanged>("other"));
    post(std::make_shared<EvtStopLossListChanged>("other"));
    post(std::make_shared<EvtPortfolioContentChanged>("other"));
    EXPECT_EQ(first.calls("drawTakeProfitLines") + first.calls("drawStopLossLines")
                  + first.calls("refreshTransactionMarks"),
              0);

    post(std::make_shared<EvtTakeProfitListChanged>("#default"));
    post(std::make_shared<EvtStopLossListChanged>("#default"));
    post(std::make_shared<EvtPortfolioContentChanged>("#default"));
    EXPECT_EQ(first.calls("drawTakeProfitLines"), 1);
    EXPECT_EQ(first.calls("drawStopLossLines"), 1);
    EXPECT_EQ(first.calls("refreshTransactionMarks"), 1);
    EXPECT_EQ(first.calls("refreshHistoryTransactionMarks"), 1);
    EXPECT_EQ(first.replots, 3) << "no transaction item is shown: the content change does not replot";
    EXPECT_EQ(second.calls("drawTakeProfitLines"), 0) << "the second chart marks no portfolio";
}

TEST(StockChartReceiver, SubscribesToThePortfolioEventsInItsOrder)
{
    RecordingChart chart;
    const std::vector<std::string> expected = {Vuz::messageTypeId<EvtPortfolioContentChanged>(),
                                               Vuz::messageTypeId<EvtStopLossListChanged>(),
                                               Vuz::messageTypeId<EvtTakeProfitListChanged>()};
    EXPECT_EQ(Vuz::Engine::instance()->subscriptionsOf(chart.getName()), expected);
}

// ----- cursor and read-out -----

TEST(StockChartCursor, CursorPriceIsRoundedToHundredths)
{
    const std::pair<double, double> cases[] = {{12.344, 12.34}, {12.346, 12.35}, {12.3, 12.3}, {0.004, 0.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(cursorPrice(c.first), c.second) << c.first;
}

class StockChartReadOut : public ::testing::Test
{
    PolishLocale _Polish;
};

class RecordingListener : public MouseMovedListener
{
public:
    void mouseMoved(double x, double y) override { moves.emplace_back(x, y); }
    std::vector<std::pair<double, double>> moves;
};

TEST_F(StockChartReadOut, ReadOutOfTheBarUnderTheCursor)
{
    const std::string id = chartQuotations().addInstrument("shrs", "CHART READOUT", "CRO");
    chartQuotations().addBar("shrs", id, "2012-05-02", 9.5, 10.5, 9, 10, "1000");
    chartQuotations().addBar("shrs", id, "2012-05-03", 12, 13, 11.5, 12.5, "1234567");
    chartQuotations().setIntraday("shrs", id, "2012-05-04", 12.5, 14, 12, 13.75, 2500);

    RecordingChart chart;
    chart.setIncludeQuotation(true);
    chart.setShareData("CHART READOUT", "CRO");
    ASSERT_EQ(chart.getQuotationCount(), 3);
    ASSERT_TRUE(chart.hasSessionQuotation());
    chart.setXAxisRange(-1, true);

    const QString nbsp = QString(QChar(0x00a0));
    const QString second = QString::fromUtf8("2012-05-03 | Otwarcie: 12,00 | Max: 13,00 | Min: 11,50 | "
                                             "Zamknięcie: 12,50 (25,00%)  | Wolumen: 1")
                           + nbsp + "234" + nbsp + "567";
    const QString session = "2012-05-04 | Otwarcie: 12,50 | Max: 14,00 | Min: 12,00 | Aktualny kurs: 13,75 (10,00%)"
                            "  | Wolumen: 2"
                            + nbsp + "500";
    struct Step
    {
        double x;
        QString text;
    };
    const Step steps[] = {
        {1, second}, {2, session}, {-1, session}, {3, session}, {1, second},
    };
    for (const Step& s : steps) {
        chart.mouseMoved(s.x, 0);
        EXPECT_EQ(chart.infoMarker()->label().text(), s.text) << s.x;
    }

    // The session bar read without the session quotation included is a closing price.
    chart.setIncludeQuotation(false);
    chart.setShareData("CHART READOUT", "CRO");
    EXPECT_EQ(chart.getQuotationCount(), 2);
    chart.updateInfoLabel();
    EXPECT_EQ(chart.infoMarker()->label().text(), second);
}

TEST_F(StockChartReadOut, CursorMovesNotifyAndFollowWithoutEcho)
{
    RecordingChart chart;
    chart.setPortfolioValueData(flatQuotations(60), false);
    chart.setLinearScale();
    chart.setXAxisRange(-1, true);
    // The canvas at the chart's size, as shown, where a pixel is a small part of a bar: a chart
    // never shown gets no resize event to lay it out.
    chart.updateLayout();
    chart.replot();
    RecordingListener listener;
    chart.addMouseMovedListener(&listener);

    const QPoint pixel = chart.picker()->transform(QPointF(20.2, 50.0));
    chart.replots = 0;
    chart.updateCursor(pixel);
    ASSERT_EQ(listener.moves.size(), 1u);
    EXPECT_EQ(listener.moves[0].first, 20);
    EXPECT_NEAR(listener.moves[0].second, 50.0, 0.5);
    EXPECT_EQ(chart.cursorMarker()->xValue(), 20);
    EXPECT_EQ(chart.replots, 1);

    chart.mouseMoved(30, 7);
    chart.mouseMoved(30, 8);
    EXPECT_EQ(chart.replots, 2) << "the same bar twice replots once";
    EXPECT_EQ(chart.cursorMarker()->xValue(), 30);
    EXPECT_EQ(listener.moves.size(), 1u) << "a followed move is not passed on";

    chart.hideCursor();
    EXPECT_FALSE(chart.cursorMarker()->isVisible());
    EXPECT_FALSE(chart.infoMarker()->isVisible());
    EXPECT_EQ(chart.cursorMarker()->xValue(), 2147483647.0);
    EXPECT_FALSE(chart.picker()->isEnabled());
    chart.showCursor();
    EXPECT_TRUE(chart.cursorMarker()->isVisible());
    EXPECT_TRUE(chart.infoMarker()->isVisible());
    EXPECT_TRUE(chart.picker()->isEnabled());
}

TEST_F(StockChartReadOut, ValueLabelsStandInARowBelowTheCanvasTop)
{
    RecordingChart chart;
    chart.setPortfolioValueData(flatQuotations(40), false);
    chart.setLinearScale();
    chart.setXAxisRange(-1, true);
    chart.addThreeLabelledLines();
    // The load registered the labels of the two bands' four lines and of the nine averages,
    // whose lines hold no series; the test's three come after them.
    const auto& all = chart.valueLabels();
    ASSERT_EQ(all.size(), 16u);
    const StockChart::ValueLabel* labels = &all[13];

    chart.mouseMoved(11, 0); // the series' second value: 2,250 / 4,250
    EXPECT_EQ(labels[0].label->label().text(), "EMA1: 2,250");
    EXPECT_EQ(labels[2].label->label().text(), "EMA3: 4,250");
    EXPECT_EQ(labels[0].label->label().color(), QColor(0, 160, 0));
    EXPECT_FALSE(labels[1].label->isVisible()) << "a hidden line's label is hidden";
    const QPoint first = chart.picker()->transform(labels[0].label->value());
    const QPoint third = chart.picker()->transform(labels[2].label->value());
    const int width = QFontMetrics(QFont()).horizontalAdvance("EMA1: 2,250");
    // The row hangs 16 pixels below the canvas's top, or under the read-out's line (2 pixels below
    // the top) where the font makes that line taller.
    const int row = std::max(16, 2 + QFontMetrics(chart.canvas()->font()).height());
    EXPECT_NEAR(first.x(), 3, 1);
    EXPECT_NEAR(first.y(), row, 1);
    // The hidden label takes no place: the third stands 6 pixels after the first.
    EXPECT_NEAR(third.x(), 3 + width + 6, 1);
    EXPECT_NEAR(third.y(), row, 1);

    chart.mouseMoved(10, 0); // the series' first value is not shown
    EXPECT_EQ(labels[0].label->label().text(), "");
    chart.mouseMoved(13, 0); // past the last value
    EXPECT_EQ(labels[2].label->label().text(), "");

    chart.hideCursor();
    EXPECT_FALSE(labels[0].label->isVisible());
    chart.showCursor();
    EXPECT_TRUE(labels[0].label->isVisible());
    EXPECT_FALSE(labels[1].label->isVisible());
}

} // namespace
