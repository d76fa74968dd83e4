// The panes of one chart page on one time axis: a bar and the cursor line at the same pixel
// column in the price, volume and indicator panes, and value-axis labels that do not run into
// each other in a short pane.

#include "ChartDatabase.h"
#include "ChartPainting.h"

#include "view/charts/ChartCursorWiring.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/StockChart.h"
#include "view/charts/TimeAxisAlignment.h"
#include "view/charts/VolumeChart.h"

#include <qwt_plot_canvas.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;
using namespace Dazorez::test;

namespace {

// 300 weekday bars from Monday 2015-01-05, prices about 11.50 and volumes about 800,000, so the
// value axes of the price and the volume panes differ in width.
void addMiner(const std::string& name, const std::string& ticker)
{
    const std::string id = chartQuotations().addInstrument("shrs", name, ticker);
    chartDatabase().beginTransaction();
    QDate day(2015, 1, 5);
    for (int i = 0; i < 300; ++i) {
        while (day.dayOfWeek() > 5)
            day = day.addDays(1);
        const double close = 11.5 + ((i * 7) % 13 - 6) * 0.05 + i * 0.01;
        chartQuotations().addBar("shrs", id, day.toString("yyyy-MM-dd").toStdString(), close - 0.1, close + 0.2,
                                 close - 0.2, close, std::to_string(800000 + (i * 7919) % 90000));
        day = day.addDays(1);
    }
    chartDatabase().endTransaction();
}

class TimeAxisAlignmentTest : public ::testing::Test, private DatabaseFirst
{
protected:
    void SetUp() override
    {
        if (chartDatabase().getInstrumentId("GÓRNIK WYRÓWNANY", "GWR", "shrs", true).empty())
            addMiner("GÓRNIK WYRÓWNANY", "GWR");
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        prices = new StockChart;
        volumes = new VolumeChart;
        layout->addWidget(prices, 4);
        layout->addWidget(volumes, 1);
        for (const char* key : {"MACD", "RSI", "ROC"}) {
            auto* chart = new IndicatorChart;
            chart->setIndicator(key);
            layout->addWidget(chart, 1);
            indicators.push_back(chart);
        }
        // The third indicator pane comes later.
        indicators[2]->hide();
        wireChartCursors(*prices, *volumes, indicators);
        new TimeAxisAlignment({prices, volumes, indicators[0], indicators[1], indicators[2]});
        prices->setPlotType(1);
        for (InstrumentSetters* chart : std::initializer_list<InstrumentSetters*>{volumes, indicators[0],
                                                                                  indicators[1], indicators[2]})
            chart->setShareData("GÓRNIK WYRÓWNANY", "GWR");
        prices->setShareData("GÓRNIK WYRÓWNANY", "GWR");
        page.resize(1000, 800);
        page.show();
        QApplication::processEvents();
    }

    // The price pane's range, followed by the panes below, everything drawn and laid out.
    void showRange(int range)
    {
        showPriceRange(*prices, *volumes, indicators, range);
        for (QwtPlot* pane : panes())
            pane->replot();
        QApplication::processEvents();
    }

    std::vector<QwtPlot*> panes() const
    {
        std::vector<QwtPlot*> all{prices, volumes};
        for (IndicatorChart* chart : indicators)
            if (!chart->isHidden())
                all.push_back(chart);
        return all;
    }

    QWidget page;
    StockChart* prices = nullptr;
    VolumeChart* volumes = nullptr;
    std::vector<IndicatorChart*> indicators;
};

TEST_F(TimeAxisAlignmentTest, ABarAndTheCursorStandOnOneColumnInEveryPane)
{
    struct Case
    {
        bool logarithmic;
        int range;
    };
    const Case cases[] = {{false, 20}, {false, 65}, {false, 260}, {true, 20}, {true, 65}, {true, 260}};
    for (bool added : {false, true}) {
        indicators[2]->setVisible(added);
        QApplication::processEvents();
        for (const Case& c : cases) {
            if (c.logarithmic)
                prices->setLogScale();
            else
                prices->setLinearScale();
            showRange(c.range);
            const std::string what = std::string(c.logarithmic ? "logarithmic" : "linear") + ", range "
                                     + std::to_string(c.range) + (added ? ", third indicator shown" : "");
            double min = 0, max = 0;
            prices->getVisibleInterval(min, max);
            ASSERT_LT(min, max) << what;
            const int middle = static_cast<int>((min + max) / 2);
            for (double bar : {min, static_cast<double>(middle), max}) {
                const int expected = barColumn(*prices, page, bar);
                for (QwtPlot* pane : panes())
                    EXPECT_EQ(expected, barColumn(*pane, page, bar))
                        << what << ", bar " << bar << ", pane " << pane->metaObject()->className();
            }

            const QwtScaleDiv& values = prices->axisScaleDiv(QwtPlot::yRight);
            prices->updateCursor(prices->picker()->transform(
                QPointF(middle, (values.lowerBound() + values.upperBound()) / 2)));
            QApplication::processEvents();
            const int line = cursorColumn(*prices, page);
            EXPECT_EQ(barColumn(*prices, page, middle), line) << what;
            for (QwtPlot* pane : panes())
                EXPECT_EQ(line, cursorColumn(*pane, page)) << what << ", pane " << pane->metaObject()->className();
        }
    }
}

// However short a pane, two neighbouring labels of its value axis are at least a label's height
// apart.
TEST_F(TimeAxisAlignmentTest, ValueLabelsOfAShortPaneKeepApart)
{
    showRange(65);
    const int labelHeight = QFontMetrics(indicators[0]->axisWidget(QwtPlot::yRight)->font()).height();
    for (int height : {60, 90, 140, 400}) {
        for (IndicatorChart* chart : {indicators[0], indicators[1]})
            chart->setFixedHeight(height);
        QApplication::processEvents();
        showRange(65);
        for (IndicatorChart* chart : {indicators[0], indicators[1]}) {
            const QList<double> ticks = chart->axisScaleDiv(QwtPlot::yRight).ticks(QwtScaleDiv::MajorTick);
            const QwtScaleMap map = chart->canvasMap(QwtPlot::yRight);
            // A pane of a few rows may keep a single label; a taller one has at least two.
            EXPECT_GE(ticks.size(), height < 90 ? 1 : 2) << chart->getIndicatorName() << " at " << height;
            for (int i = 1; i < ticks.size(); ++i)
                EXPECT_GE(std::abs(map.transform(ticks[i]) - map.transform(ticks[i - 1])), labelHeight)
                    << chart->getIndicatorName() << " at " << height << ", ticks " << ticks[i - 1] << " and "
                    << ticks[i];
        }
    }
}

} // namespace
