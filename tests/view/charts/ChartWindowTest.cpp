#include "ChartPainting.h"
#include "ChartTestData.h"
#include "support/OptionsFolder.h"

#include "controller/candlesticks_patterns/Pattern.h"
#include "model/gui/QwtDataRangeWrapper.h"
#include "model/gui/QwtDoubleDataRangeWrapper.h"
#include "model/gui/QwtQuotationDataRangeWrapper.h"
#include "view/charts/CandlestickItem.h"
#include "view/charts/HistogramItem.h"
#include "view/charts/IchimokuCloudItem.h"
#include "view/charts/LineItem.h"
#include "view/charts/LogScale.h"
#include "view/charts/OHLCBackgroundItem.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/PriceScaleDraw.h"
#include "view/charts/TimeScaleDraw.h"

#include <qwt_plot.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_widget.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace Dazorez;
using namespace Dazorez::Charts;
using namespace Dazorez::CandlesticksPatterns;
using namespace Dazorez::test;
using namespace Dazorez::Testing;
using Dazorez::IndicatorSearch::QueryMatch;

namespace {

// A price plot and a histogram plot below it, as a chart window lays them out, over 60 bars
// whose newest is a session quotation.
struct ChartWindow
{
    ChartWindow()
    {
        std::vector<Bar> bars;
        for (int i = 0; i < 60; ++i) {
            const float mid = 50.0f + 12.0f * std::sin(i / 7.0f);
            const float open = mid + ((i % 3) - 1) * 1.5f;
            const float close = mid + ((i % 4) - 1.5f) * 1.2f;
            bars.push_back(Bar{open, std::max(open, close) + 1.5f, std::min(open, close) - 1.5f, close});
        }
        data = quotations(bars);
        auto matches = std::make_shared<MatchResult>();
        matches->add(QueryMatch{20, 22, std::make_shared<FixedPattern>(2, Pattern::Bullish)});
        matches->add(QueryMatch{36, 37, std::make_shared<FixedPattern>(1, Pattern::Bearish)});

        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&prices, 3);
        layout->addWidget(&volumes, 1);
        window.resize(720, 520);

        prices.enableAxis(QwtPlot::yLeft, false);
        prices.enableAxis(QwtPlot::yRight, true);
        timeDraw = new TimeScaleDraw;
        timeDraw->setQuotationData(data);
        timeDraw->setMarker(&cursor);
        prices.setAxisScaleDraw(QwtPlot::xBottom, timeDraw);
        priceDraw = new PriceScaleDraw(2);
        priceDraw->setMarker(&cursor);
        prices.setAxisScaleDraw(QwtPlot::yRight, priceDraw);
        prices.setAxisScale(QwtPlot::xBottom, -1, 60, 10);
        prices.setAxisScale(QwtPlot::yRight, 30, 72);

        ribbon.setColor(QColor(235, 235, 200));
        ribbon.setData(QwtQuotationDataRangeWrapper(data));
        ribbon.setZ(10);
        cloud.setColor(QColor(0, 128, 0, 50));
        cloud.setColor2(QColor(240, 0, 0, 50));
        cloud.setData(QwtDoubleDataRangeWrapper(series(spanValues(4.0f, 0.0f), 0), series(spanValues(-4.0f, 1.3f), 0)));
        cloud.setZ(5);
        candles.setData(QwtQuotationDataRangeWrapper(data));
        candles.setMatchResult(matches);
        close.setData(QwtDataRangeWrapper(data->getCloseSeries()));
        close.setPen(QPen(Qt::black, 2));
        close.setZ(30);
        for (QwtPlotItem* item : std::initializer_list<QwtPlotItem*>{&ribbon, &cloud, &candles, &close}) {
            item->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
            item->attach(&prices);
        }
        ribbon.setSessionQuotation(true);
        cloud.setSessionQuotation(true);
        candles.setSessionQuotation(true);
        close.setSessionQuotation(true);

        cursor.setLineStyle(QwtPlotMarker::Cross);
        cursor.setLinePen(QPen(Qt::red, 1));
        cursor.setValue(30, 50);
        cursor.setAxes(QwtPlot::xBottom, QwtPlot::yRight);
        cursor.attach(&prices);
        picker = new PlotPicker(QwtPlot::xBottom, QwtPlot::yRight, QwtPicker::NoRubberBand, QwtPicker::AlwaysOn,
                                prices.canvas());

        volumes.enableAxis(QwtPlot::yLeft, false);
        volumes.enableAxis(QwtPlot::yRight, true);
        volumes.setAxisScale(QwtPlot::xBottom, -1, 60, 10);
        volumes.setAxisScale(QwtPlot::yRight, -12, 12);
        volumes.axisScaleDraw(QwtPlot::xBottom)->enableComponent(QwtAbstractScaleDraw::Labels, false);
        std::vector<float> values;
        for (int i = 0; i < 60; ++i)
            values.push_back(10.0f * std::sin(i / 5.0f));
        histogram.setColor(QColor(140, 165, 180));
        histogram.setData(QwtDataRangeWrapper(series(values)));
        histogram.setSessionQuotation(true);
        histogram.setAxes(QwtPlot::xBottom, QwtPlot::yRight);
        histogram.attach(&volumes);
    }

    static std::vector<float> spanValues(float shift, float phase)
    {
        std::vector<float> values;
        for (int i = 0; i < 60; ++i)
            values.push_back(50.0f + shift * std::sin(i / 6.0f + phase));
        return values;
    }

    std::shared_ptr<QuotationData> data;
    QWidget window;
    QwtPlot prices;
    QwtPlot volumes;
    TimeScaleDraw* timeDraw;
    PriceScaleDraw* priceDraw;
    PlotPicker* picker;
    QwtPlotMarker cursor;
    OHLCBackgroundItem ribbon;
    IchimokuCloudItem cloud;
    CandlestickItem candles;
    LineItem close;
    HistogramItem histogram;
};

} // namespace

TEST(ChartWindowTest, CursorIsBoxedOnBothAxesOfAPlotWithEveryItem)
{
    openOptionsInTemporaryFolder();
    ChartWindow chart;
    chart.window.show();
    chart.prices.replot();
    chart.volumes.replot();
    QApplication::processEvents();

    QwtScaleWidget* bottom = chart.prices.axisWidget(QwtPlot::xBottom);
    QwtScaleWidget* right = chart.prices.axisWidget(QwtPlot::yRight);
    const int cursorX = qRound(chart.timeDraw->scaleMap().transform(30));
    const int cursorY = qRound(chart.priceDraw->scaleMap().transform(50));
    const QRect dateBox = redArea(bottom->grab().toImage());
    const QRect priceBox = redArea(right->grab().toImage());
    EXPECT_LT(dateBox.left(), cursorX);
    EXPECT_GT(dateBox.right(), cursorX);
    EXPECT_EQ(dateBox.top(), 10);
    EXPECT_LT(priceBox.top(), cursorY);
    EXPECT_GT(priceBox.bottom(), cursorY);
    EXPECT_EQ(priceBox.left(), 6);
    // The volume plot's bottom axis hides its dates, and with them the box.
    EXPECT_TRUE(redArea(chart.volumes.axisWidget(QwtPlot::xBottom)->grab().toImage()).isNull());

    const QString shot = QString(DZ_TEST_BINARY_DIR) + "/chart-window.png";
    EXPECT_TRUE(chart.window.grab().save(shot));
}
