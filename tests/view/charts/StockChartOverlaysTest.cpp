// The price chart's overlays: what each load builds, the setters that change the indicators in
// place, the switches and the price ribbon's workspace entry. Expected values are computed here
// from the bars, apart from the indicators.

#include "ChartDatabase.h"
#include "ChartTestData.h"

#include "model/QuotationData.h"
#include "model/Workspace.h"
#include "model/gui/QwtDataRangeWrapper.h"
#include "model/indicators/Indicator.h"
#include "view/charts/LineItem.h"
#include "view/charts/OHLCBackgroundItem.h"
#include "view/charts/StockChart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;
using namespace Dazorez::test;

namespace {

class OverlayChart : private DatabaseFirst, public StockChart
{
public:
    OverlayChart() { resize(800, 500); }
    void replot() override
    {
        ++replots;
        StockChart::replot();
    }
    // The label registered under the prefix, or null.
    const ValueLabel* label(const std::string& name) const
    {
        for (const ValueLabel& entry : valueLabels())
            if (entry.name == name)
                return &entry;
        return nullptr;
    }
    Indicator* indicator(const std::string& name) const
    {
        const ValueLabel* entry = label(name);
        return entry ? dynamic_cast<Indicator*>(entry->series.get()) : nullptr;
    }
    const LineItem* line(const std::string& name) const
    {
        const ValueLabel* entry = label(name);
        return entry ? dynamic_cast<const LineItem*>(entry->item) : nullptr;
    }
    int replots = 0;
};

// Bars that wander, so that every window has its own extremes.
std::vector<Bar> wanderingBars(int count)
{
    std::vector<Bar> bars;
    for (int i = 0; i < count; ++i) {
        const float close = 50.0f + static_cast<float>(std::round(100 * (10 * std::sin(i / 7.0) + i * 0.1)) / 100);
        bars.push_back(Bar{close - 0.5f, close + 1.0f + static_cast<float>(i % 3), close - 1.0f - static_cast<float>(i % 2),
                           close});
    }
    return bars;
}

// The mean of the highest high and the lowest low of bars last − period + 1 … last.
double midpointOf(const std::vector<Bar>& bars, int last, int period)
{
    float high = bars[static_cast<size_t>(last)].high, low = bars[static_cast<size_t>(last)].low;
    for (int b = last - period + 1; b <= last; ++b) {
        high = std::max(high, bars[static_cast<size_t>(b)].high);
        low = std::min(low, bars[static_cast<size_t>(b)].low);
    }
    return (static_cast<double>(high) + low) / 2;
}

// The value a label's series holds for a bar.
double valueAt(const StockChart::ValueLabel& entry, int bar)
{
    return entry.series->at(bar - entry.series->offset());
}

TEST(StockChartOverlays, ALoadRegistersEveryOverlayWithItsColourAndPrefix)
{
    OverlayChart chart;
    configureEveryOverlay(chart);
    chart.setPortfolioValueData(quotations(wanderingBars(200)), false);
    const struct
    {
        const char* name;
        QColor colour;
    } expected[] = {
        {"Chikou:", QColor(0, 160, 0)},     {"Tenken:", QColor(240, 0, 0)},    {"Kijun:", QColor(0, 0, 160)},
        {"Senkou A:", QColor(0, 128, 0)},   {"Senkou B:", QColor(240, 0, 0)},  {"BOL^:", QColor(255, 128, 0)},
        {"BOL_:", QColor(255, 128, 0)},     {"DON^:", QColor(128, 128, 128)},  {"DON_:", QColor(128, 128, 128)},
        {"EMA1:", QColor(0, 160, 0)},       {"EMA2:", QColor(132, 194, 32)},   {"EMA3:", QColor(206, 206, 0)},
        {"SMA1:", QColor(239, 0, 27)},      {"SMA2:", QColor(197, 1, 206)},    {"SMA3:", QColor(218, 155, 221)},
        {"AMA1:", QColor(29, 78, 211)},     {"AMA2:", QColor(19, 138, 152)},   {"AMA3:", QColor(123, 184, 245)},
    };
    const auto& labels = chart.valueLabels();
    ASSERT_EQ(labels.size(), std::size(expected));
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].name, expected[i].name);
        EXPECT_EQ(labels[i].colour, expected[i].colour) << expected[i].name;
        EXPECT_TRUE(labels[i].series) << expected[i].name << " has a series";
    }
}

TEST(StockChartOverlays, IchimokuLagsTheCloseAndRunsTheSpansPastTheLastBar)
{
    OverlayChart chart;
    configureEveryOverlay(chart);
    const std::vector<Bar> bars = wanderingBars(200);
    const std::shared_ptr<QuotationData> data = quotations(bars);
    chart.setPortfolioValueData(data, false);

    // The lagging line shows at bar 100 the close of bar 126.
    EXPECT_FLOAT_EQ(valueAt(*chart.label("Chikou:"), 100), bars[126].close);
    EXPECT_NEAR(valueAt(*chart.label("Tenken:"), 199), midpointOf(bars, 199, 9), 1e-4);
    EXPECT_NEAR(valueAt(*chart.label("Kijun:"), 199), midpointOf(bars, 199, 26), 1e-4);
    // Both spans end 26 bars past the last bar, on the dates added after it.
    for (const char* span : {"Senkou A:", "Senkou B:"}) {
        const auto& series = *chart.label(span)->series;
        EXPECT_EQ(series.offset() + series.size() - 1, 225) << span;
    }
    EXPECT_NEAR(valueAt(*chart.label("Senkou B:"), 225), midpointOf(bars, 199, 52), 1e-4);
    EXPECT_NEAR(valueAt(*chart.label("Senkou A:"), 225),
                (midpointOf(bars, 199, 9) + midpointOf(bars, 199, 26)) / 2, 1e-4);
    EXPECT_EQ(std::string(data->dateText(199)), "2011-07-19");
    EXPECT_EQ(std::string(data->dateText(225)), "2011-08-24") << "the 26th weekday after the last bar";
}

TEST(StockChartOverlays, IchimokuNeedsAllThreePeriods)
{
    OverlayChart chart;
    chart.setIchimokuParam1(9, false);
    chart.setIchimokuParam2(26, false);
    chart.setPortfolioValueData(quotations(wanderingBars(100)), false);
    for (const char* name : {"Chikou:", "Tenken:", "Kijun:", "Senkou A:", "Senkou B:"})
        EXPECT_EQ(chart.label(name), nullptr) << name;
    ASSERT_NE(chart.label("EMA1:"), nullptr) << "the averages' labels are registered without a series";
    EXPECT_FALSE(chart.label("EMA1:")->series);
}

TEST(StockChartOverlays, SettersChangeTheIndicatorsInPlace)
{
    OverlayChart chart;
    configureEveryOverlay(chart);
    const std::vector<Bar> bars = wanderingBars(200);
    chart.setPortfolioValueData(quotations(bars), false);
    chart.setXAxisRange(50, false);

    struct Entry
    {
        const char* series;
        int entry;
        float value;
    };
    auto expectEntries = [&](const std::vector<Entry>& entries) {
        for (const Entry& e : entries) {
            Indicator* indicator = chart.indicator(e.series);
            ASSERT_NE(indicator, nullptr) << e.series;
            EXPECT_EQ(indicator->getParam(e.entry).value(), e.value) << e.series << " entry " << e.entry;
        }
    };

    chart.setIchimokuParam2(1, true);
    expectEntries({{"Chikou:", 0, -26}, {"Kijun:", 0, 26}, {"Senkou B:", 0, 26}});
    chart.setIchimokuParam2(30, true);
    expectEntries({{"Chikou:", 0, -30}, {"Kijun:", 0, 30}, {"Kijun:", 2, 30}, {"Senkou A:", 0, 30},
                   {"Senkou A:", 5, 30}, {"Senkou A:", 7, 30}, {"Senkou B:", 0, 30}, {"Senkou A:", 1, 9}});
    chart.setIchimokuParam1(12, false);
    expectEntries({{"Tenken:", 0, 12}, {"Tenken:", 2, 12}, {"Senkou A:", 1, 12}, {"Senkou A:", 3, 12}});
    chart.setIchimokuParam3(60, false);
    expectEntries({{"Senkou B:", 1, 60}, {"Senkou B:", 3, 60}});
    chart.setBollingerPeriod(15, false);
    chart.setDonchianPeriod(10, false);
    expectEntries({{"BOL^:", 0, 15}, {"BOL_:", 0, 15}, {"DON^:", 0, 10}, {"DON_:", 0, 10}});
    chart.setEma2Period(7, false);
    chart.setAma3Displacement(-2, false);
    expectEntries({{"EMA2:", 1, 7}, {"EMA2:", 0, 0}, {"AMA3:", 0, -2}});

    // SMA 1 of 8 bars moved 3 bars on: at bar 150 the mean of the closes of bars 140 … 147.
    chart.setSma1Displacement(3, true);
    double sum = 0;
    for (int b = 140; b <= 147; ++b)
        sum += bars[static_cast<size_t>(b)].close;
    EXPECT_NEAR(valueAt(*chart.label("SMA1:"), 150), sum / 8, 1e-3);
    // The new Donchian values refit the window: the upper band of 10 bars is the highest high.
    float high = 0;
    for (int b = 190; b <= 199; ++b)
        high = std::max(high, bars[static_cast<size_t>(b)].high);
    EXPECT_FLOAT_EQ(valueAt(*chart.label("DON^:"), 199), high);
}

TEST(StockChartOverlays, ASetterBeforeTheFirstLoadOnlyStores)
{
    OverlayChart chart;
    chart.setEma1Period(20, true);
    EXPECT_EQ(chart.replots, 0);
    chart.setPortfolioValueData(quotations(wanderingBars(60)), false);
    ASSERT_NE(chart.indicator("EMA1:"), nullptr);
    EXPECT_EQ(chart.indicator("EMA1:")->getParam(1).value(), 20);
}

TEST(StockChartOverlays, APeriodBelowOneBuildsNothingAndLeavesNoLineOfThePreviousSeries)
{
    OverlayChart chart;
    chart.setEma1Period(5, false);
    chart.setBollingerPeriod(10, false);
    chart.setPortfolioValueData(quotations(wanderingBars(60)), false);
    chart.setEma1Visible(true);
    chart.setBollingerVisible(true);
    ASSERT_NE(chart.indicator("EMA1:"), nullptr);

    chart.setEma1Period(0, true);
    chart.setBollingerPeriod(-3, true);
    EXPECT_EQ(chart.indicator("EMA1:")->getParam(1).value(), 5) << "0 never reaches the indicator";
    EXPECT_EQ(chart.indicator("BOL^:")->getParam(0).value(), 10);

    chart.setPortfolioValueData(quotations(wanderingBars(30)), false);
    chart.setXAxisRange(20, false);
    for (const char* name : {"EMA1:", "BOL^:", "BOL_:"}) {
        EXPECT_FALSE(chart.label(name)->series) << name;
        EXPECT_EQ(chart.line(name)->data(), nullptr) << name << " keeps nothing of the first series";
    }
    chart.grab(); // draws and fits without them
}

TEST(StockChartOverlays, SwitchesShowTheirItemsAndReplotOnce)
{
    OverlayChart chart;
    configureEveryOverlay(chart);
    chart.setPortfolioValueData(quotations(wanderingBars(100)), false);
    chart.setXAxisRange(50, false);
    const struct
    {
        void (StockChart::*show)(bool);
        std::vector<const char*> labels;
    } switches[] = {
        {&StockChart::setBollingerVisible, {"BOL^:", "BOL_:"}},
        {&StockChart::setDonchianVisible, {"DON^:", "DON_:"}},
        {&StockChart::setIchimokuVisible, {"Chikou:", "Tenken:", "Kijun:", "Senkou A:"}},
        {&StockChart::setSma2Visible, {"SMA2:"}},
        {&StockChart::setAma3Visible, {"AMA3:"}},
    };
    for (const auto& s : switches) {
        for (bool visible : {true, false}) {
            chart.replots = 0;
            (chart.*s.show)(visible);
            EXPECT_EQ(chart.replots, 1);
            for (const char* name : s.labels)
                EXPECT_EQ(chart.label(name)->item->isVisible(), visible) << name;
        }
    }
}

TEST(StockChartOverlays, ThePriceRibbonSwitchIsKeptInTheWorkspace)
{
    OverlayChart chart;
    chart.setPortfolioValueData(quotations(wanderingBars(30)), false);
    const std::shared_ptr<Workspace> workspace = Workspace::instance();
    chart.setPriceRibbonVisible(false);
    EXPECT_FALSE(workspace->getParam<bool>("ta_show_price_ribbon"));
    EXPECT_FALSE(chart.priceRibbon()->isVisible());
    chart.setPlotType(1);
    chart.setPriceRibbonVisible(true);
    EXPECT_TRUE(workspace->getParam<bool>("ta_show_price_ribbon"));
    EXPECT_FALSE(chart.priceRibbon()->isVisible()) << "candles hide the ribbon";
}

TEST(StockChartOverlays, AScrollMovesTheWindowsOfTheSameSeries)
{
    OverlayChart chart;
    configureEveryOverlay(chart);
    chart.setPortfolioValueData(quotations(wanderingBars(300)), false);
    chart.setXAxisRange(50, false);
    std::vector<std::pair<const DataSource*, const float*>> before;
    for (const auto& entry : chart.valueLabels())
        before.push_back({entry.series.get(), &entry.series->at(0)});
    chart.xAxisScrollChanged(100);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(chart.valueLabels()[i].series.get(), before[i].first);
        EXPECT_EQ(&chart.valueLabels()[i].series->at(0), before[i].second) << "values kept where they were";
    }
    // Bars 100 … 150 shown, one more on the left and on the right.
    const QwtData* ema = chart.line("EMA1:")->data();
    EXPECT_EQ(ema->x(0), 99);
    const QwtData* chikou = chart.line("Chikou:")->data();
    EXPECT_EQ(chikou->x(0), chart.label("Chikou:")->series->offset()) << "Ichimoku lines are never windowed";
}

} // namespace
