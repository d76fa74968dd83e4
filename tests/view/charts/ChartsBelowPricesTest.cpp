#include "ChartDatabase.h"
#include "ChartPainting.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/gui/QwtData.h"
#include "model/indicators/Indicator.h"
#include "model/indicators/IndicatorFactory.h"
#include "model/indicators/IndicatorParam.h"
#include "view/charts/ChartCursorWiring.h"
#include "view/charts/ChartParts.h"
#include "view/charts/HistogramItem.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/IndicatorPlot.h"
#include "view/charts/LineItem.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/PriceScaleDraw.h"
#include "view/charts/StockChart.h"
#include "view/charts/TimeAxisAlignment.h"
#include "view/charts/VolumeChart.h"

#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

#include <QApplication>
#include <QImage>
#include <QDate>
#include <QLocale>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;
using namespace Dazorez::test;

namespace {

// A share of count weekday bars from 2012-01-02 whose volume of bar i is 100 + 10 i and whose
// close is 10 + i.
std::string shareWithVolumes(const std::string& name, int count)
{
    chartDatabase().beginTransaction();
    const std::string id = chartQuotations().addInstrument("shrs", name, name.substr(0, 3));
    for (int i = 0; i < count; ++i) {
        const double close = 10 + i;
        const QString date = QDate(2012, 1, 2).addDays(i + 2 * (i / 5)).toString("yyyy-MM-dd");
        chartQuotations().addBar("shrs", id, date.toStdString(), close - 0.5, close + 1, close - 1, close,
                                 std::to_string(100 + 10 * i));
    }
    chartDatabase().endTransaction();
    return name.substr(0, 3);
}

QString text(const QwtPlotMarker* marker)
{
    return marker->label().text();
}

void moveOver(QWidget* widget, const QPoint& pixel)
{
    QMouseEvent move(QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// ----- volume chart -----

class VolumeChartTest : public ::testing::Test, private DatabaseFirst
{
};

TEST_F(VolumeChartTest, WindowAxisAndReadOut)
{
    PolishLocale polish;
    const std::string ticker = shareWithVolumes("VOLUME ONE", 30);
    VolumeChart chart;
    chart.resize(600, 200);
    chart.setShareData("VOLUME ONE", ticker);
    chart.setXAxisRange(10, 10, 20);

    // One bar left of the window's first bar; the volumes run to the newest bar.
    EXPECT_EQ(chart.histogram()->data()->x(0), 9);
    // From the smallest visible volume (bar 10: 200) to the largest (bar 20: 300); the average
    // from bar 9 on reaches lower: (100 + … + 190) / 10 = 145.
    const QwtScaleDiv& y = chart.axisScaleDiv(QwtPlot::yRight);
    EXPECT_FLOAT_EQ(y.lowerBound(), 145);
    EXPECT_FLOAT_EQ(y.upperBound(), 300);

    struct Case
    {
        double bar;
        const char* volume;
        const char* sma;
    };
    const Case cases[] = {
        {10, "Wolumen: 200", "SMA[10]: 155,00"},
        {9, "", ""}, // the window's first point
        {29, "Wolumen: 390", "SMA[10]: 345,00"},
        {30, "", ""}, // past the newest bar
        {18, "Wolumen: 280", "SMA[10]: 235,00"},
    };
    for (const Case& c : cases) {
        chart.mouseMoved(c.bar, 0);
        EXPECT_EQ(text(chart.volumeLabel()), c.volume) << c.bar;
        EXPECT_EQ(text(chart.smaLabel()), c.sma) << c.bar;
    }
    EXPECT_EQ(chart.volumeLabel()->label().color(), QColor(Qt::blue));
    chart.mouseMoved(18, 0);
    EXPECT_EQ(chart.smaLabel()->label().color(), QColor(Qt::red));
}

TEST_F(VolumeChartTest, DivisionsByRange)
{
    shareWithVolumes("VOLUME DIVISIONS", 400);
    struct Case
    {
        int range;
        int major, minor;
        double step;
    };
    const Case cases[] = {{5, 5, 1, 1}, {20, 5, 3, 4}, {65, 6, 2, 10}, {130, 6, 5, 20}, {260, 6, 2, 40}, {300, 10, 1, 0}};
    VolumeChart chart;
    chart.resize(600, 200);
    chart.setShareData("VOLUME DIVISIONS", "VOL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        chart.setXAxisRange(c.range, 399 - c.range, 399);
        EXPECT_EQ(chart.axisMaxMajor(QwtPlot::xBottom), c.major);
        EXPECT_EQ(chart.axisMaxMinor(QwtPlot::xBottom), c.minor);
        const QList<double> ticks = chart.axisScaleDiv(QwtPlot::xBottom).ticks(QwtScaleDiv::MajorTick);
        ASSERT_GE(ticks.size(), 2);
        if (c.step > 0)
            EXPECT_EQ(ticks[1] - ticks[0], c.step);
    }
    // The right margin: 20 % of the visible width after the newest bar, no extra bar; and half a
    // bar, for the newest volume bar drawn whole.
    chart.setRightMargin(true);
    chart.setXAxisRange(99, 300, 399);
    EXPECT_EQ(chart.axisScaleDiv(QwtPlot::xBottom).upperBound(), 399 + 19 + 0.5);
    chart.setXAxisRange(99, 5, 5); // one bar: only stored
    EXPECT_EQ(chart.axisScaleDiv(QwtPlot::xBottom).upperBound(), 399 + 19 + 0.5);
}

TEST_F(VolumeChartTest, CursorSweepOverYoungInstruments)
{
    PolishLocale polish;
    for (int bars : {0, 1, 10, 11, 12}) {
        SCOPED_TRACE(bars);
        const std::string name = "VOLUME YOUNG " + std::to_string(bars);
        const std::string ticker = shareWithVolumes(name, bars);
        VolumeChart chart;
        chart.resize(400, 200);
        chart.setShareData(name, ticker);
        chart.setXAxisRange(28, 0, std::max(0, bars - 1));
        for (int x = 0; x < 400; x += 23)
            moveOver(&chart, QPoint(x, 100));
        for (int bar = -2; bar <= bars + 2; ++bar)
            chart.mouseMoved(bar, 0);
        // SMA(10) has its first value on bar 9 and shows values from bar 10 on.
        chart.mouseMoved(10, 0);
        EXPECT_EQ(text(chart.smaLabel()).isEmpty(), bars <= 10);
        if (bars == 12)
            EXPECT_EQ(text(chart.smaLabel()), "SMA[10]: 155,00");
    }
}

// A share of count weekday bars whose bars of the given parity stand out: a high of 20 over 12
// and a volume of 1000 over 400 (open 10, close 11, low 9), so that at a price between the highs
// only their candles' wicks are drawn, and at a volume between the volumes and above their
// average only their volume bars.
std::string shareWithTallBars(const std::string& name, int count, int tallParity)
{
    chartDatabase().beginTransaction();
    const std::string id = chartQuotations().addInstrument("shrs", name, name.substr(0, 3));
    for (int i = 0; i < count; ++i) {
        const bool tall = i % 2 == tallParity;
        const QString date = QDate(2012, 1, 2).addDays(i + 2 * (i / 5)).toString("yyyy-MM-dd");
        chartQuotations().addBar("shrs", id, date.toStdString(), 10, tall ? 20 : 12, 9, 11, tall ? "1000" : "400");
    }
    chartDatabase().endTransaction();
    return name.substr(0, 3);
}

// The columns of a canvas row, counted from the left edge of `page`, whose pixels pass the test,
// as runs of neighbouring columns; runs that touch the canvas's edges are left out, since the
// edge may cut them.
std::vector<std::pair<int, int>> runsInRow(QwtPlot& chart, const QWidget& page, int row,
                                           const std::function<bool(const QColor&)>& test)
{
    const QImage image = chart.canvas()->grab().toImage();
    const int offset = chart.canvas()->mapTo(&page, QPoint(0, 0)).x();
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (!test(image.pixelColor(x, row)))
            continue;
        int end = x;
        while (end + 1 < image.width() && test(image.pixelColor(end + 1, row)))
            ++end;
        if (x > 0 && end < image.width() - 1)
            runs.emplace_back(offset + x, offset + end);
        x = end;
    }
    return runs;
}

// Each volume bar stands centred under its candle: the candle's wick (its column) is the middle
// column of the bar, at three months (about 15 pixels a bar) and at two years (under 2).
TEST_F(VolumeChartTest, VolumeBarsStandCentredUnderTheirCandles)
{
    const std::string tickers[] = {shareWithTallBars("CENTRED EVEN", 600, 0), shareWithTallBars("CENTRED ODD", 600, 1)};
    const char* const names[] = {"CENTRED EVEN", "CENTRED ODD"};
    for (int range : {65, 520}) {
        for (int parity : {0, 1}) {
            SCOPED_TRACE(std::to_string(range) + " bars, tall parity " + std::to_string(parity));
            QWidget page;
            auto* layout = new QVBoxLayout(&page);
            auto* prices = new StockChart;
            auto* volumes = new VolumeChart;
            layout->addWidget(prices, 3);
            layout->addWidget(volumes, 1);
            new TimeAxisAlignment({prices, volumes});
            page.resize(1000, 600);
            page.show();
            QApplication::processEvents();
            prices->setPlotType(1);
            prices->setCandlestickPatternsVisible(false);
            prices->setShareData(names[parity], tickers[parity]);
            volumes->setShareData(names[parity], tickers[parity]);
            showPriceRange(*prices, *volumes, {}, range);
            QApplication::processEvents();
            prices->replot();
            volumes->replot();

            const int wickRow = qRound(prices->canvasMap(QwtPlot::yRight).transform(16));
            const int barRow = qRound(volumes->canvasMap(QwtPlot::yRight).transform(850));
            const auto wicks = runsInRow(*prices, page, wickRow, [](const QColor& c) { return qGray(c.rgb()) < 100; });
            const auto bars = runsInRow(*volumes, page, barRow, [](const QColor& c) {
                return c.blue() > 200 && c.red() < 80 && c.green() < 80;
            });
            // About half the bars of the range stand out, less one at each edge.
            ASSERT_GE(bars.size(), static_cast<std::size_t>(range / 2 - 2));
            for (const auto& bar : bars) {
                std::vector<int> inside;
                for (const auto& wick : wicks) {
                    ASSERT_EQ(wick.first, wick.second) << "a wick one pixel wide at " << wick.first;
                    if (bar.first <= wick.first && wick.first <= bar.second)
                        inside.push_back(wick.first);
                }
                ASSERT_EQ(inside.size(), 1u) << "bar " << bar.first << " … " << bar.second;
                EXPECT_EQ(bar.first + bar.second, 2 * inside[0])
                    << "bar " << bar.first << " … " << bar.second << " under the wick at " << inside[0];
            }
        }
    }
}

// ----- indicator chart -----

class IndicatorChartTest : public ::testing::Test, private DatabaseFirst
{
};

TEST_F(IndicatorChartTest, ParametersKeysAndDefaults)
{
    const std::string ticker = shareWithVolumes("INDICATOR PARAMS", 60);
    IndicatorChart chart;
    chart.resize(600, 200);
    chart.setIndicator("RSI"); // no instrument yet: only the key
    EXPECT_EQ(chart.indicatorPlot(), nullptr);
    chart.setShareData("INDICATOR PARAMS", ticker);
    ASSERT_NE(chart.indicatorPlot(), nullptr);
    // References built straight from the factory over the same series.
    const auto data = chartDatabase().getShareQuotationData("INDICATOR PARAMS", ticker, false, -1);
    const std::shared_ptr<IndicatorFactory> factory = IndicatorFactory::instance();
    const IndicatorPtr rsi14 = factory->createIndicator("RSI", data);
    const IndicatorPtr rsi7 = factory->createIndicator("RSI", data);
    rsi7->setParam(0, IndicatorParam(7.0f));
    auto same = [](const IndicatorPtr& a, const IndicatorPtr& b) {
        return a->size() == b->size() && a->offset() == b->offset() && a->at(a->size() - 1) == b->at(b->size() - 1);
    };
    ASSERT_NE(rsi14->size(), rsi7->size());

    const IndicatorPtr rsi = chart.indicatorPlot()->getIndicator();
    EXPECT_EQ(chart.getParam(0), 14) << "the registered default, not 0";
    EXPECT_TRUE(same(rsi, rsi14));

    IndicatorPlot* plot = chart.indicatorPlot();
    chart.setIndicator("RSI"); // the same key: nothing
    EXPECT_EQ(chart.indicatorPlot(), plot);

    chart.setParam2(5, true, true); // RSI has one parameter: only stored
    EXPECT_EQ(chart.getParam(1), 5);
    EXPECT_TRUE(same(rsi, rsi14));

    chart.setParam1(0, false, true); // a period of 0 never reaches the indicator
    EXPECT_EQ(chart.getParam(0), 0);
    EXPECT_TRUE(same(rsi, rsi14));
    EXPECT_EQ(factory->getParamValue("RSI", 0), 14.0f);
    chart.setShareData("INDICATOR PARAMS", ticker); // recomputed: 0 still held back
    EXPECT_TRUE(same(chart.indicatorPlot()->getIndicator(), rsi14));

    chart.setParam1(7, false, true);
    EXPECT_TRUE(same(chart.indicatorPlot()->getIndicator(), rsi7));
    EXPECT_EQ(factory->getParamValue("RSI", 0), 7.0f);
    EXPECT_EQ(chart.getParam(7), 7) << "an unknown index gives the first parameter";
    EXPECT_EQ(chart.getParamNumber(), 1);
    IndicatorFactory::instance()->setParamValue("RSI", 0, 14.0f);
}

TEST_F(IndicatorChartTest, DivisionsMarginAndFixedRange)
{
    const std::string ticker = shareWithVolumes("INDICATOR AXES", 200);
    IndicatorChart chart;
    chart.resize(600, 200);
    chart.setShareData("INDICATOR AXES", ticker);
    chart.setIndicator("%R");
    chart.setXAxisRange(65, 100, 164);
    // Half a bar more at each end, as the price chart has them.
    const QwtScaleDiv& x = chart.axisScaleDiv(QwtPlot::xBottom);
    EXPECT_EQ(x.lowerBound(), 99.5);
    EXPECT_EQ(x.upperBound(), 164.5);
    const QList<double> ticks = x.ticks(QwtScaleDiv::MajorTick);
    ASSERT_GE(ticks.size(), 2);
    EXPECT_EQ(ticks[1] - ticks[0], 10);
    chart.setRightMargin(true);
    chart.setXAxisRange(65, 100, 164);
    EXPECT_EQ(chart.axisScaleDiv(QwtPlot::xBottom).upperBound(), 176.5);

    // %R is fixed at 0 … 100 with levels at 80 and 20.
    EXPECT_EQ(chart.axisScaleDiv(QwtPlot::yRight).lowerBound(), 0);
    EXPECT_EQ(chart.axisScaleDiv(QwtPlot::yRight).upperBound(), 100);
    ASSERT_NE(chart.indicatorPlot()->overboughtMarker(), nullptr);
    EXPECT_EQ(chart.indicatorPlot()->overboughtMarker()->yValue(), 80);
    EXPECT_EQ(chart.indicatorPlot()->oversoldMarker()->yValue(), 20);
    EXPECT_EQ(chart.indicatorPlot()->oversoldMarker()->linePen().color(), QColor(Qt::black));
    EXPECT_EQ(chart.indicatorPlot()->oversoldMarker()->lineStyle(), QwtPlotMarker::HLine);
}

TEST_F(IndicatorChartTest, ReadOutOfSignalsAndHistogram)
{
    PolishLocale polish;
    const std::string ticker = shareWithVolumes("INDICATOR MACD", 80);
    IndicatorChart chart;
    chart.resize(600, 200);
    chart.setShareData("INDICATOR MACD", ticker);
    chart.setIndicator("MACD");
    chart.setXAxisRange(-1, 0, 79);
    const std::shared_ptr<Indicator> macd = chart.indicatorPlot()->getIndicator();
    const DataSourcePtr signal = macd->getSignalData();
    const DataSourcePtr histogram = macd->getHistogramData();
    ASSERT_TRUE(signal && histogram);
    auto format = [](float v) { return QLocale().toString(v, 'f', 3); };

    // On the signal's first bar its label is empty; one bar later it shows the value.
    chart.mouseMoved(signal->offset(), 0);
    EXPECT_EQ(text(chart.signalLabel()), "");
    const int bar = signal->offset() + 1;
    chart.mouseMoved(bar, 0);
    EXPECT_EQ(text(chart.signalLabel()), QString::fromUtf8("Sygnał: ") + format(signal->at(1)));
    EXPECT_EQ(chart.signalLabel()->label().color(), QColor(Qt::red));
    EXPECT_EQ(text(chart.histogramLabel()),
              "Histogram: " + format(histogram->at(bar - histogram->offset())));
    EXPECT_EQ(chart.histogramLabel()->label().color(), QColor(140, 165, 180).darker(200));
    EXPECT_EQ(text(chart.indicatorLabel()), "MACD: " + format(macd->at(bar - macd->offset())));
    EXPECT_EQ(chart.indicatorLabel()->label().color(), QColor(Qt::blue));
    EXPECT_EQ(text(chart.signal2Label()), "") << "MACD has no second signal";

    chart.mouseMoved(macd->offset(), 0);
    EXPECT_EQ(text(chart.indicatorLabel()), "MACD") << "the first value is not shown";
}

// The cursor sits half a unit of the axis' precision below the mouse, cut toward zero to one more
// decimal (so the axis box, which rounds, shows the value rounded down). Worked by hand:
// f = 10^(precision + 1), value = trunc(f y - 5) / f.
TEST(IndicatorCursorValue, HalfAUnitBelowCutToOneMoreDecimal)
{
    struct Case
    {
        double y;
        int precision;
        double expected;
    } cases[] = {
        {12.3456, 2, 12.340},   // 12345.6 - 5 = 12340.6
        {12.3499, 2, 12.344},   // 12344.9
        {12.3551, 2, 12.350},   // 12350.1: just over a boundary ...
        {12.3549, 2, 12.349},   // ... and just under it, 12349.9
        {0.0031, 2, -0.001},    // -1.9: a small positive value lands below zero
        {-12.3456, 2, -12.350}, // -12350.6 cut toward zero
        {-12.3446, 2, -12.349}, // -12349.6
        {3.5, 1, 3.45},         // 350 - 5
        {57.89, 0, 57.3},       // 578.9 - 5 = 573.9
        {-57.89, 0, -58.3},     // -583.9
        // Accumulation/distribution of a liquid share: far past the range of an int.
        {3000000000.0, 0, 2999999999.5},
        {-3000000000.0, 0, -3000000000.5},
        {25000000.25, 2, 25000000.245},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(indicatorCursorValue(c.y, c.precision), c.expected) << c.y << " at " << c.precision;
}

TEST_F(IndicatorChartTest, MouseMoveSetsTheCursorBelowTheMouse)
{
    const std::string ticker = shareWithVolumes("INDICATOR CURSOR", 80);
    IndicatorChart chart;
    chart.resize(600, 200);
    chart.setShareData("INDICATOR CURSOR", ticker);
    chart.setIndicator("MACD"); // two decimals on its axis
    chart.setXAxisRange(-1, 0, 79);
    chart.replot();
    for (int pixelY : {20, 75, 130}) {
        const QPoint pixel(300, pixelY);
        const QPointF mouse = chart.picker()->invTransform(pixel);
        moveOver(&chart, pixel);
        const double y = chart.cursorMarker()->yValue();
        EXPECT_GT(mouse.y() - y, 0.004) << pixelY;
        EXPECT_LE(mouse.y() - y, 0.006) << pixelY;
        EXPECT_NEAR(y * 1000, std::round(y * 1000), 1e-6) << "three decimals at " << pixelY;
        EXPECT_EQ(chart.cursorMarker()->xValue(), static_cast<int>(mouse.x() + 0.5));
    }
}

TEST_F(IndicatorChartTest, EveryRegisteredKeyOverYoungAndLongSeries)
{
    for (int bars : {0, 1, 2, 300}) {
        const std::string name = "INDICATOR KEYS " + std::to_string(bars);
        const std::string ticker = shareWithVolumes(name, bars);
        IndicatorChart chart;
        chart.resize(400, 150);
        chart.setShareData(name, ticker);
        for (const std::string& key : IndicatorFactory::instance()->getIndicatorList()) {
            SCOPED_TRACE(key + " over " + std::to_string(bars));
            chart.setIndicator(key);
            ASSERT_NE(chart.indicatorPlot(), nullptr);
            chart.setXAxisRange(28, std::max(0, bars - 29), std::max(0, bars - 1));
            for (int x = 0; x < 400; x += 41)
                moveOver(&chart, QPoint(x, 70));
            for (int bar = -1; bar <= bars + 1; bar += std::max(1, bars / 20))
                chart.mouseMoved(bar, 0);
            EXPECT_TRUE(text(chart.indicatorLabel()).startsWith(QString::fromStdString(key)));
            const double low = chart.axisScaleDiv(QwtPlot::yRight).lowerBound();
            const double high = chart.axisScaleDiv(QwtPlot::yRight).upperBound();
            if (bars == 0) {
                // No values: 0 … 100 unless the indicator fixes its own range.
                EXPECT_LE(low, high);
            }
        }
    }
}

// The value read-out on the axis goes with the mouse: once the mouse has left a chart, its value
// axis looks as it did before the mouse came, on the price, the volume and an indicator chart.
TEST_F(IndicatorChartTest, TheAxisReadOutLeavesWithTheMouse)
{
    const std::string ticker = shareWithVolumes("READ OUT", 120);
    StockChart prices;
    VolumeChart volumes;
    IndicatorChart macd;
    macd.setIndicator("MACD");
    prices.resize(700, 300);
    volumes.resize(700, 150);
    macd.resize(700, 150);
    prices.setShareData("READ OUT", ticker);
    volumes.setShareData("READ OUT", ticker);
    macd.setShareData("READ OUT", ticker);
    showPriceRange(prices, volumes, {&macd}, 60);
    struct Case
    {
        const char* name;
        QwtPlot* chart;
        QWidget* moved; // what the mouse moves over
        PlotPicker* picker;
    };
    const Case cases[] = {{"prices", &prices, prices.canvas(), prices.picker()},
                          {"volumes", &volumes, &volumes, volumes.picker()},
                          {"MACD", &macd, &macd, macd.picker()}};
    for (const Case& c : cases) {
        c.chart->replot();
        const QImage untouched = c.chart->axisWidget(QwtPlot::yRight)->grab().toImage();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(c.chart, &enter);
        const QwtScaleDiv& values = c.chart->axisScaleDiv(QwtPlot::yRight);
        moveOver(c.moved, c.picker->transform(QPointF(90, (values.lowerBound() * 3 + values.upperBound()) / 4)));
        EXPECT_FALSE(untouched == c.chart->axisWidget(QwtPlot::yRight)->grab().toImage())
            << c.name << ": the read-out shows while the mouse is over the chart";
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c.chart, &leave);
        EXPECT_TRUE(untouched == c.chart->axisWidget(QwtPlot::yRight)->grab().toImage())
            << c.name << ": the read-out stays after the mouse left";
    }
}

// ----- eight wired charts -----

class Listener : public MouseMovedListener
{
public:
    void mouseMoved(double x, double y) override { moves.emplace_back(x, y); }
    std::vector<std::pair<double, double>> moves;
};

TEST_F(IndicatorChartTest, EightWiredChartsMoveTogetherWithoutEcho)
{
    const std::string ticker = shareWithVolumes("WIRED", 120);
    StockChart prices;
    VolumeChart volumes;
    std::vector<std::unique_ptr<IndicatorChart>> indicators;
    const char* keys[] = {"MACD", "RSI", "ROC", "CCI", "ATR", "OBV"};
    for (const char* key : keys) {
        indicators.push_back(std::make_unique<IndicatorChart>());
        indicators.back()->setIndicator(key);
    }
    prices.resize(700, 300);
    volumes.resize(700, 120);
    for (auto& chart : indicators)
        chart->resize(700, 120);

    // As the main window wires them: every chart hears every other, then the main window.
    std::vector<IndicatorChart*> below;
    for (auto& chart : indicators)
        below.push_back(chart.get());
    const std::vector<MouseMovedNotifier*> notifiers = wireChartCursors(prices, volumes, below);
    Listener mainWindow;
    for (MouseMovedNotifier* notifier : notifiers)
        notifier->addMouseMovedListener(&mainWindow);

    prices.setShareData("WIRED", ticker);
    volumes.setShareData("WIRED", ticker);
    for (auto& chart : indicators)
        chart->setShareData("WIRED", ticker);
    prices.setXAxisRange(60, true);
    double min = 0, max = 0;
    prices.getVisibleInterval(min, max);
    volumes.setXAxisRange(60, min, max);
    for (auto& chart : indicators)
        chart->setXAxisRange(60, min, max);
    prices.replot();

    prices.updateCursor(prices.picker()->transform(QPointF(100, 50)));
    ASSERT_EQ(mainWindow.moves.size(), 1u);
    EXPECT_EQ(mainWindow.moves[0].first, 100);
    EXPECT_EQ(volumes.cursorMarker()->xValue(), 100);
    for (auto& chart : indicators)
        EXPECT_EQ(chart->cursorMarker()->xValue(), 100);

    // A move over an indicator chart reaches the price chart and the main window once.
    indicators[2]->replot();
    moveOver(indicators[2].get(), indicators[2]->picker()->transform(QPointF(90, 0)));
    ASSERT_EQ(mainWindow.moves.size(), 2u);
    EXPECT_EQ(mainWindow.moves[1].first, 90);
    EXPECT_EQ(prices.cursorMarker()->xValue(), 90);
    EXPECT_EQ(volumes.cursorMarker()->xValue(), 90);

    // After the price chart scrolled, the next move brings the others to its window and
    // leaves their cursors where they were.
    prices.xAxisScrollChanged(20);
    ASSERT_EQ(mainWindow.moves.size(), 3u) << "a scroll passes the cursor on";
    prices.getVisibleInterval(min, max);
    EXPECT_EQ(min, 20);
    EXPECT_EQ(indicators[0]->cursorMarker()->xValue(), 90);
    EXPECT_EQ(indicators[0]->axisScaleDiv(QwtPlot::xBottom).lowerBound(), 19.5);
}

// A chart of the page that writes its name into a shared journal whenever another chart's
// cursor reaches it.
template <class Chart>
class JournaledChart : public Chart
{
public:
    JournaledChart(std::vector<std::string>& journal, std::string name)
        : _Journal(journal), _Name(std::move(name))
    {
    }
    void mouseMoved(double x, double y) override
    {
        _Journal.push_back(_Name + "@" + std::to_string(static_cast<int>(x)));
        Chart::mouseMoved(x, y);
    }

private:
    std::vector<std::string>& _Journal;
    const std::string _Name;
};

class JournaledListener : public MouseMovedListener
{
public:
    explicit JournaledListener(std::vector<std::string>& journal) : _Journal(journal) {}
    void mouseMoved(double x, double) override { _Journal.push_back("main@" + std::to_string(static_cast<int>(x))); }

private:
    std::vector<std::string>& _Journal;
};

// Wherever the mouse moves, every other chart follows once, in the page's order, then the main
// window; the chart under the mouse hears nothing back.
TEST_F(IndicatorChartTest, ACursorMoveFromAnyChartReachesEachOtherChartOnce)
{
    const std::string ticker = shareWithVolumes("WIRED ANY", 120);
    std::vector<std::string> journal;
    JournaledChart<StockChart> prices(journal, "prices");
    JournaledChart<VolumeChart> volumes(journal, "volumes");
    std::vector<std::unique_ptr<JournaledChart<IndicatorChart>>> indicators;
    const char* keys[] = {"MACD", "RSI", "ROC", "CCI", "ATR", "OBV"};
    for (int i = 0; i < 6; ++i) {
        indicators.push_back(std::make_unique<JournaledChart<IndicatorChart>>(journal, "indicator" + std::to_string(i)));
        indicators.back()->setIndicator(keys[i]);
    }
    std::vector<IndicatorChart*> below;
    for (auto& chart : indicators)
        below.push_back(chart.get());
    const std::vector<MouseMovedNotifier*> notifiers = wireChartCursors(prices, volumes, below);
    JournaledListener mainWindow(journal);
    for (MouseMovedNotifier* notifier : notifiers)
        notifier->addMouseMovedListener(&mainWindow);

    prices.resize(700, 300);
    volumes.resize(700, 120);
    prices.setShareData("WIRED ANY", ticker);
    volumes.setShareData("WIRED ANY", ticker);
    prices.setXAxisRange(60, true);
    double min = 0, max = 0;
    prices.getVisibleInterval(min, max);
    volumes.setXAxisRange(60, min, max);
    for (auto& chart : indicators) {
        chart->resize(700, 120);
        chart->setShareData("WIRED ANY", ticker);
        chart->setXAxisRange(60, min, max);
    }
    for (QwtPlot* plot : std::initializer_list<QwtPlot*>{&prices, &volumes})
        plot->replot();
    for (auto& chart : indicators)
        chart->replot();

    const std::vector<std::string> order = {"prices",     "volumes",    "indicator0", "indicator1",
                                            "indicator2", "indicator3", "indicator4", "indicator5"};
    // The mouse at the bar, halfway up the chart's value axis; the price chart hands the moves
    // over its canvas to its cursor, the others take them themselves.
    auto moveTo = [](QWidget* target, QwtPlot* plot, PlotPicker* picker, int bar) {
        const QwtScaleDiv& values = plot->axisScaleDiv(QwtPlot::yRight);
        moveOver(target, picker->transform(QPointF(bar, (values.lowerBound() + values.upperBound()) / 2)));
    };
    struct Case
    {
        const char* start;
        int bar;
        std::function<void(int)> move;
    } cases[] = {
        {"prices", 80, [&](int bar) { moveTo(prices.canvas(), &prices, prices.picker(), bar); }},
        {"volumes", 85, [&](int bar) { moveTo(&volumes, &volumes, volumes.picker(), bar); }},
        {"indicator0", 90, [&](int bar) { moveTo(indicators[0].get(), indicators[0].get(), indicators[0]->picker(), bar); }},
        {"indicator3", 95, [&](int bar) { moveTo(indicators[3].get(), indicators[3].get(), indicators[3]->picker(), bar); }},
        {"indicator5", 100, [&](int bar) { moveTo(indicators[5].get(), indicators[5].get(), indicators[5]->picker(), bar); }},
    };
    for (const Case& c : cases) {
        journal.clear();
        c.move(c.bar);
        std::vector<std::string> expected;
        for (const std::string& chart : order)
            if (chart != c.start)
                expected.push_back(chart + "@" + std::to_string(c.bar));
        expected.push_back("main@" + std::to_string(c.bar));
        EXPECT_EQ(journal, expected) << "from " << c.start;
        EXPECT_EQ(prices.cursorMarker()->xValue(), c.bar) << "from " << c.start;
        EXPECT_EQ(volumes.cursorMarker()->xValue(), c.bar) << "from " << c.start;
        for (auto& chart : indicators)
            EXPECT_EQ(chart->cursorMarker()->xValue(), c.bar) << "from " << c.start;
    }
}

} // namespace

namespace {

// The technical-analysis charts in one window: candles on the logarithmic axis, the volumes,
// RSI's axis runs 0 … 100 with its "100" at the top; the page's close button stands at
// (width - 24, 5), 19 x 19, over the axis. No label is drawn under the button, the others are.
TEST_F(IndicatorChartTest, NoValueLabelUnderTheCloseButton)
{
    const std::string ticker = shareWithVolumes("CLOSE BUTTON", 120);
    IndicatorChart chart;
    chart.setIndicator("RSI");
    chart.resize(700, 120);
    auto* close = new QPushButton(&chart);
    close->setFlat(true);
    close->setGeometry(700 - 24, 5, 19, 19);
    chart.setShareData("CLOSE BUTTON", ticker);
    chart.setXAxisRange(65, 40, 119);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.replot();
    QwtScaleWidget* axis = chart.axisWidget(QwtPlot::yRight);
    ASSERT_EQ(chart.axisScaleDiv(QwtPlot::yRight).upperBound(), 100);
    const auto* values = static_cast<const PriceScaleDraw*>(axis->scaleDraw());
    const QRect button = close->geometry().translated(-axis->pos());
    // The button stands over the axis, where the "100" would be.
    ASSERT_TRUE(button.intersects(values->boundingLabelRect(axis->font(), 100)));

    axis->repaint();
    const std::vector<QRect>& drawn = values->drawnLabels();
    for (const QRect& label : drawn)
        EXPECT_FALSE(label.intersects(button)) << label.x() << "," << label.y();
    // Every other major tick's label is still there: 0 … 80 by 20 below the button.
    const QList<double> ticks = chart.axisScaleDiv(QwtPlot::yRight).ticks(QwtScaleDiv::MajorTick);
    int clear = 0;
    for (double tick : ticks)
        if (!values->boundingLabelRect(axis->font(), tick).intersects(button))
            ++clear;
    EXPECT_GE(clear, 3);
    EXPECT_EQ(static_cast<std::size_t>(clear), drawn.size());

    // Hidden, the button keeps no label away.
    close->hide();
    axis->repaint();
    EXPECT_EQ(static_cast<std::size_t>(ticks.size()), values->drawnLabels().size());
}

// MACD and RSI, the cursor on a bar. Saves the window for a look and checks that the cursor's
// read-out and the axis boxes were drawn.
TEST_F(IndicatorChartTest, WindowWithCursorOnABar)
{
    PolishLocale polish;
    const std::string id = chartQuotations().addInstrument("shrs", "WINDOW SHARE", "WIN");
    chartDatabase().beginTransaction();
    for (int i = 0; i < 150; ++i) {
        const double mid = 40 + 12 * std::sin(i / 9.0) + i * 0.1;
        const double open = mid + ((i % 3) - 1) * 0.8;
        const double close = mid + ((i % 4) - 1.5) * 0.7;
        const QString date = QDate(2012, 1, 2).addDays(i + 2 * (i / 5)).toString("yyyy-MM-dd");
        chartQuotations().addBar("shrs", id, date.toStdString(), open, std::max(open, close) + 1.2,
                                 std::min(open, close) - 1.2, close, std::to_string(20000 + (i * 7919) % 50000));
    }
    chartDatabase().endTransaction();

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* prices = new StockChart;
    auto* volumes = new VolumeChart;
    auto* macd = new IndicatorChart;
    auto* rsi = new IndicatorChart;
    layout->addWidget(prices, 4);
    layout->addWidget(volumes, 1);
    layout->addWidget(macd, 1);
    layout->addWidget(rsi, 1);
    window.resize(1000, 800);
    wireChartCursors(*prices, *volumes, {macd, rsi});
    macd->setIndicator("MACD");
    rsi->setIndicator("RSI");

    prices->setPlotType(1);
    prices->setShareData("WINDOW SHARE", "WIN");
    volumes->setShareData("WINDOW SHARE", "WIN");
    macd->setShareData("WINDOW SHARE", "WIN");
    rsi->setShareData("WINDOW SHARE", "WIN");
    window.show();
    QApplication::processEvents();
    prices->setXAxisRange(65, true);
    double min = 0, max = 0;
    prices->getVisibleInterval(min, max);
    for (IndicatorChart* chart : {macd, rsi})
        chart->setXAxisRange(65, min, max);
    volumes->setXAxisRange(65, min, max);
    for (QwtPlot* plot : std::initializer_list<QwtPlot*>{prices, volumes, macd, rsi})
        plot->replot();
    prices->updateCursor(prices->picker()->transform(QPointF(130, 45)));
    QApplication::processEvents();

    EXPECT_TRUE(prices->infoMarker()->label().text().startsWith("2012-"));
    EXPECT_EQ(macd->cursorMarker()->xValue(), 130);
    const QString shot = QString(DZ_TEST_BINARY_DIR) + "/technical-analysis-charts.png";
    EXPECT_TRUE(window.grab().save(shot));

    // The no-data label in the same window.
    chartQuotations().addInstrument("shrs", "WINDOW EMPTY", "WEM");
    prices->setShareData("WINDOW EMPTY", "WEM");
    prices->replot();
    QApplication::processEvents();
    EXPECT_FALSE(prices->noDataLabel()->isHidden());
    EXPECT_TRUE(window.grab().save(QString(DZ_TEST_BINARY_DIR) + "/technical-analysis-no-data.png"));
}

} // namespace
