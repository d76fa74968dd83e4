// The chart page as the window builds it: its scroll bars, the read-outs of the panes across
// share and indicator changes, and the value axes of five panes in a window of 1280 x 800.

#include "MainWindowTestSupport.h"
#include "charts/ChartTestData.h"
#include "support/QuotationSeriesTestData.h"

#include "model/QuotationData.h"
#include "model/indicators/IndicatorFactory.h"
#include "view/charts/ChartParts.h"
#include "view/charts/IndicatorChart.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/PriceScaleDraw.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"
#include "view/menutabs/TechnicalAnalysisTab.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>
#include <qwt_scale_widget.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const LongShare = "PAGE LONG";
const char* const FirstShare = "PAGE FIRST";
const char* const SecondShare = "PAGE SECOND";
const char* const WavyShare = "PAGE WAVES";
// The long share's bars: 600, closes rising by one from 10.
const int LongBars = 600;
// The two short shares' bars, the marked day's number among them and its volumes.
const int ShortBars = 40;
const int MarkedBar = 30;
const long long FirstMarkedVolume = 292312;
const long long SecondMarkedVolume = 537737;
// The second share's newest bar.
const long long SecondNewestVolume = 41039;

std::string weekday(int n)
{
    QDate date(2024, 1, 1); // a Monday
    date = date.addDays(n / 5 * 7 + n % 5);
    return date.toString("yyyy-MM-dd").toStdString();
}

// The digits of a text, whatever groups them.
std::string digitsOf(const QString& text)
{
    std::string digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c.toLatin1();
    return digits;
}

// The number after "name: " of a read-out, in the locale the charts write in.
double valueOf(const QwtPlotMarker* label, const QString& name)
{
    const QString text = label->label().text();
    if (!text.startsWith(name + ": "))
        return NAN;
    bool ok = false;
    const double value = QLocale().toDouble(text.mid(name.size() + 2), &ok);
    return ok ? value : NAN;
}

// A figure of a read-out as the charts write it: three decimals in the locale's form.
QString figure(double value)
{
    return QString("%L1").arg(value, 0, 'f', 3);
}

// How many pixels of the picture in the rectangle are blue rather than red or green: a blue line's
// own and its smoothed edges.
int bluishIn(const QImage& picture, const QRect& area)
{
    int ink = 0;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.blue() - std::max(pixel.red(), pixel.green()) > 40)
                ++ink;
        }
    return ink;
}

// How many pixels of the picture in the rectangle are near the colour.
int inkOf(const QImage& picture, const QRect& area, const QColor& colour)
{
    int ink = 0;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue())
                < 120)
                ++ink;
        }
    return ink;
}

class ChartPageReadOuts : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        _Options->set("offline_mode", "1");
        QuotationSeriesTestData data(*_Database);
        // The test program's database is shared by its tests: the shares are written once.
        static const bool written = [&data] {
            const std::string longId = data.addInstrument("shrs", LongShare, "PLG");
            for (int i = 0; i < LongBars; ++i) {
                // Highs, lows and volumes that move, so that every pane has a span to show.
                const double close = 10 + i;
                const double swing = 1 + (i * 7 % 5);
                data.addBar("shrs", longId, weekday(i), close - 0.5, close + swing, close - swing, close,
                            std::to_string(10000 + (i * 37 % 50) * 1000));
            }
            // Prices that rise and fall at two paces, for indicators that swing.
            const std::string wavyId = data.addInstrument("shrs", WavyShare, "PWV");
            for (int i = 0; i < LongBars; ++i) {
                const double close = 50 + 8 * std::sin(i / 9.0) + 3 * std::sin(i / 2.3);
                const double swing = 0.5 + (i * 7 % 5) * 0.3;
                data.addBar("shrs", wavyId, weekday(i), close - 0.2, close + swing, close - swing, close,
                            std::to_string(10000 + (i * 37 % 50) * 1000));
            }
            const std::string firstId = data.addInstrument("shrs", FirstShare, "PFI");
            const std::string secondId = data.addInstrument("shrs", SecondShare, "PSE");
            for (int i = 0; i < ShortBars; ++i) {
                const long long first = i == MarkedBar ? FirstMarkedVolume : 30000 + i;
                const long long second = i == MarkedBar ? SecondMarkedVolume : 41000 + i;
                data.addBar("shrs", firstId, weekday(i), 20, 21, 19, 20 + i * 0.5, std::to_string(first));
                data.addBar("shrs", secondId, weekday(i), 50, 52, 48, 50 - i * 0.25, std::to_string(second));
            }
            return true;
        }();
        (void)written;
        _Window = chartPageWindow(QSize(1280, 800),
                                  {{LongShare, "PLG"}, {FirstShare, "PFI"}, {SecondShare, "PSE"}, {WavyShare, "PWV"}});
        _Window->intervalDPushButton->setChecked(true);
        _Window->showVolumeCheckBox->setChecked(true);
        _Window->showIndicatorCheckBox->setChecked(true);
        closeExtraCharts();
        const std::shared_ptr<IndicatorFactory> factory = IndicatorFactory::instance();
        for (const char* key : {"MTM1", "ROC", "MACD", "RSI"})
            for (int i = 0; i < factory->getParamNumber(key); ++i)
                _Periods.push_back({key, i, factory->getParamValue(key, i)});
    }

    // The charts added and the periods set stay in the process's workspace and indicator
    // defaults, where the next window would find them.
    void TearDown() override
    {
        closeExtraCharts();
        for (const Period& period : _Periods)
            IndicatorFactory::instance()->setParamValue(period.key, period.index, period.value);
        _Window.reset();
        MainWindowFixture::TearDown();
    }

    void closeExtraCharts()
    {
        for (QPushButton* close : {_Window->shareIndicatorChart2ClosePushButton, _Window->shareIndicatorChart3ClosePushButton,
                                   _Window->shareIndicatorChart4ClosePushButton, _Window->shareIndicatorChart5ClosePushButton,
                                   _Window->shareIndicatorChart6ClosePushButton})
            if (!close->parentWidget()->parentWidget()->isHidden())
                close->click();
    }

    void showWindow()
    {
        _Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(_Window.get()));
        QApplication::processEvents();
    }

    void select(const char* name)
    {
        const QList<QListWidgetItem*> found = _Window->sharesListWidget->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name;
        _Window->sharesListWidget->setCurrentItem(found.first());
        QApplication::processEvents();
        ASSERT_EQ(_Window->shareTaChart->getStockName(), name);
    }

    void chooseIndicator(const char* key)
    {
        QComboBox& combo = *_Window->indicatorsComboBox;
        const int index = combo.findText(key);
        ASSERT_GE(index, 0) << key;
        combo.setCurrentIndex(index);
    }

    // The cursor put on a bar of the price chart as the mouse puts it, which every pane follows.
    void pointAt(int bar)
    {
        Charts::StockChart& chart = *_Window->shareTaChart;
        chart.replot();
        const QwtScaleDiv& values = chart.axisScaleDiv(QwtPlot::yRight);
        chart.updateCursor(chart.picker()->transform(QPointF(bar, (values.lowerBound() + values.upperBound()) / 2)));
    }

    std::vector<Charts::IndicatorChart*> indicatorCharts() const
    {
        return {_Window->shareIndicatorsChart1, _Window->shareIndicatorsChart2, _Window->shareIndicatorsChart3,
                _Window->shareIndicatorsChart4, _Window->shareIndicatorsChart5, _Window->shareIndicatorsChart6};
    }

    static std::pair<double, double> bottomAxis(const QwtPlot& chart)
    {
        const QwtScaleDiv& div = chart.axisScaleDiv(QwtPlot::xBottom);
        return {div.lowerBound(), div.upperBound()};
    }

    // The slot 1 indicator's parameter field n (1 .. 3) set as the user types it.
    void typeParam(int n, int value)
    {
        QLineEdit* const fields[] = {_Window->indicatorParam1LineEdit, _Window->indicatorParam2LineEdit,
                                     _Window->indicatorParam3LineEdit};
        fields[n - 1]->setText(QString::number(value));
        emit fields[n - 1]->editingFinished();
    }

    // What a pane's legend reads, its labels in order, the empty ones left out, after the pane is
    // drawn; each label must stand whole inside the canvas, apart from the others, with ink of its
    // colour in it.
    std::vector<std::string> legendOf(Charts::IndicatorChart& chart)
    {
        chart.replot();
        const QImage picture = chart.canvas()->grab().toImage();
        const QRect canvas = chart.canvas()->contentsRect();
        std::vector<std::string> texts;
        std::vector<QRect> drawn;
        for (const Charts::CanvasLabel* label :
             {chart.indicatorLabel(), chart.signalLabel(), chart.signal2Label(), chart.histogramLabel()}) {
            if (label->label().isEmpty())
                continue;
            const std::string text = label->label().text().toStdString();
            texts.push_back(text);
            const QRect rect = label->drawnRect();
            EXPECT_TRUE(canvas.contains(rect))
                << chart.getIndicatorName() << ": \"" << text << "\" drawn at " << rect.x() << "," << rect.y() << " "
                << rect.width() << "x" << rect.height() << " in a canvas of " << canvas.width() << "x"
                << canvas.height();
            for (const QRect& other : drawn)
                EXPECT_FALSE(other.intersects(rect)) << "\"" << text << "\" over the label before it";
            drawn.push_back(rect);
            EXPECT_GT(inkOf(picture, rect, label->label().color()), 10) << "\"" << text << "\" has no ink";
        }
        return texts;
    }

    struct Period
    {
        std::string key;
        int index;
        float value;
    };
    std::unique_ptr<PageWindow> _Window;
    std::vector<Period> _Periods;
};

TEST_F(ChartPageReadOuts, TheHorizontalBarFollowsTheRangeAndScrollsEveryPane)
{
    _Window->rightMarginPushButton->setChecked(false);
    select(LongShare);
    _Window->m3PushButton->setChecked(true); // 65 bars of a day
    QScrollBar& bar = *_Window->atHorizontalScrollBar;
    // Bars 0 .. 599, 65 shown: the first shown bar runs from 0 to 599 - 65, and starts at the end.
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 534);
    EXPECT_EQ(bar.value(), 534);
    EXPECT_EQ(bar.pageStep(), 65);

    bar.setValue(200);
    QApplication::processEvents();
    // Bars 200 .. 265, with half a bar more at each end for the first and the last candle.
    const std::pair<double, double> shown{199.5, 265.5};
    EXPECT_EQ(bottomAxis(*_Window->shareTaChart), shown);
    EXPECT_EQ(bottomAxis(*_Window->shareVolumeChart), shown);
    EXPECT_EQ(bottomAxis(*_Window->shareIndicatorsChart1), shown);
    EXPECT_EQ(_Window->shareTaChart->xScroll(), 599 - 265);

    // A wider range keeps the newest shown bar, 265, and reaches further back.
    _Window->m6PushButton->setChecked(true);
    EXPECT_EQ(bar.maximum(), 599 - 130);
    EXPECT_EQ(bar.value(), 265 - 130);
    EXPECT_EQ(bottomAxis(*_Window->shareVolumeChart), std::make_pair(134.5, 265.5));

    // The whole history leaves nothing to scroll.
    _Window->aPushButton->setChecked(true);
    EXPECT_EQ(bar.maximum(), 0);
}

TEST_F(ChartPageReadOuts, ThePriceBarShiftsThePriceAxisOnly)
{
    select(LongShare);
    _Window->m3PushButton->setChecked(true);
    const QwtScaleDiv before = _Window->shareTaChart->axisScaleDiv(QwtPlot::yRight);
    const std::pair<double, double> bars = bottomAxis(*_Window->shareTaChart);
    _Window->priceChartScrollBar->setValue(40);
    EXPECT_EQ(_Window->shareTaChart->yScroll(), 40);
    const QwtScaleDiv after = _Window->shareTaChart->axisScaleDiv(QwtPlot::yRight);
    EXPECT_GT(after.lowerBound(), before.lowerBound());
    EXPECT_EQ(bottomAxis(*_Window->shareTaChart), bars);
}

TEST_F(ChartPageReadOuts, ThePortfolioChartLeavesTheChartPagesBarsAlone)
{
    select(LongShare);
    _Window->m3PushButton->setChecked(true);
    QScrollBar& bar = *_Window->atHorizontalScrollBar;
    bar.setValue(100);
    _Window->priceChartScrollBar->setValue(20);

    // The portfolio page's chart over a series of its own, ranged and scrolled.
    Charts::StockChart& portfolio = *_Window->portfolioChartWidget;
    portfolio.setPortfolioValueData(test::flatQuotations(50), false);
    portfolio.setXAxisRange(20, true);
    portfolio.xAxisScrollChanged(5);
    portfolio.yAxisScrollChanged(-30);

    EXPECT_EQ(bar.maximum(), 534);
    EXPECT_EQ(bar.value(), 100);
    EXPECT_EQ(_Window->priceChartScrollBar->value(), 20);
    EXPECT_EQ(bottomAxis(*_Window->shareTaChart), std::make_pair(99.5, 165.5));
}

TEST_F(ChartPageReadOuts, AnotherShareLeavesNoReadOutOfTheLastOne)
{
    select(FirstShare);
    pointAt(MarkedBar);
    const Charts::VolumeChart& volumes = *_Window->shareVolumeChart;
    ASSERT_EQ(digitsOf(volumes.volumeLabel()->label().text()), std::to_string(FirstMarkedVolume));
    ASSERT_EQ(_Window->shareTaChart->cursorMarker()->xValue(), MarkedBar);

    select(SecondShare);
    const QString volume = volumes.volumeLabel()->label().text();
    EXPECT_EQ(digitsOf(volume), std::to_string(SecondNewestVolume)) << volume.toStdString();
    // No cross-hair until the mouse is over a chart again: none stands at the last share's day.
    EXPECT_EQ(_Window->shareTaChart->cursorMarker()->xValue(), Charts::OffScreen);
    EXPECT_EQ(volumes.cursorMarker()->xValue(), Charts::OffScreen);
    EXPECT_EQ(_Window->shareIndicatorsChart1->cursorMarker()->xValue(), Charts::OffScreen);
    const QString prices = _Window->shareTaChart->infoMarker()->label().text();
    EXPECT_TRUE(prices.startsWith(QString::fromStdString(weekday(ShortBars - 1)))) << prices.toStdString();

    // Over the chart again, the cursor reads this share's day.
    pointAt(MarkedBar);
    EXPECT_EQ(digitsOf(volumes.volumeLabel()->label().text()), std::to_string(SecondMarkedVolume));
}

TEST_F(ChartPageReadOuts, TheCrossHairLeavesWithTheMouse)
{
    showWindow();
    select(FirstShare);
    pointAt(MarkedBar);
    ASSERT_EQ(_Window->shareVolumeChart->cursorMarker()->xValue(), MarkedBar);

    QWidget& list = *_Window->sharesListWidget;
    const QPoint inside(list.width() / 2, list.height() / 2);
    QMouseEvent move(QEvent::MouseMove, inside, list.mapToGlobal(inside), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&list, &move);

    EXPECT_EQ(_Window->shareTaChart->cursorMarker()->xValue(), Charts::OffScreen);
    EXPECT_EQ(_Window->shareVolumeChart->cursorMarker()->xValue(), Charts::OffScreen);
    EXPECT_EQ(_Window->shareIndicatorsChart1->cursorMarker()->xValue(), Charts::OffScreen);
    // The read-outs return to the newest bar.
    EXPECT_EQ(digitsOf(_Window->shareVolumeChart->volumeLabel()->label().text()), std::to_string(30000 + ShortBars - 1));
}

TEST_F(ChartPageReadOuts, TheLegendFollowsItsIndicatorAtOnce)
{
    select(LongShare);
    _Window->m3PushButton->setChecked(true);
    const Charts::IndicatorChart& first = *_Window->shareIndicatorsChart1;

    // Momentum over n bars of closes rising by one: n at every bar, the newest read without a
    // cursor. n is the period the page shows for the indicator.
    chooseIndicator("MTM1");
    const double period = _Window->indicatorParam1LineEdit->text().toInt();
    ASSERT_GE(period, 2);
    EXPECT_EQ(valueOf(first.indicatorLabel(), "MTM1"), period) << first.indicatorLabel()->label().text().toStdString();

    const double longer = period + 2;
    _Window->indicatorParam1LineEdit->setText(QString::number(longer));
    emit _Window->indicatorParam1LineEdit->editingFinished();
    EXPECT_EQ(valueOf(first.indicatorLabel(), "MTM1"), longer) << first.indicatorLabel()->label().text().toStdString();

    // With the cursor on bar 100 (close 110), the rate of change over 5 bars reads
    // (110 - 105) / 105 * 100 = 4.762 there.
    pointAt(100);
    chooseIndicator("ROC");
    _Window->indicatorParam1LineEdit->setText("5");
    emit _Window->indicatorParam1LineEdit->editingFinished();
    EXPECT_NEAR(valueOf(first.indicatorLabel(), "ROC"), 4.762, 0.0005)
        << first.indicatorLabel()->label().text().toStdString();
    // (110 - 103) / 103 * 100 = 6.796 over 7 bars.
    _Window->indicatorParam1LineEdit->setText("7");
    emit _Window->indicatorParam1LineEdit->editingFinished();
    EXPECT_NEAR(valueOf(first.indicatorLabel(), "ROC"), 6.796, 0.0005)
        << first.indicatorLabel()->label().text().toStdString();

    // "+" adds the combo's indicator in the first free slot, its legend written at once.
    _Window->addIndicatorPushButton->click();
    const Charts::IndicatorChart& added = *_Window->shareIndicatorsChart2;
    ASSERT_EQ(added.getIndicatorName(), "ROC");
    const double addedPeriod = added.getParam(0);
    EXPECT_NEAR(valueOf(added.indicatorLabel(), "ROC"), (110 - (110 - addedPeriod)) / (110 - addedPeriod) * 100, 0.0005)
        << added.indicatorLabel()->label().text().toStdString();
}

// Prices, volumes, ADX, RSI and MACD in a window of 1280 x 800: every pane below the prices has a
// plot of at least 60 pixels, and at least two value labels on its axis, none over another,
// each with ink in it.
TEST_F(ChartPageReadOuts, FivePanesAt1280x800ShowValuesOnEveryAxis)
{
    showWindow();
    select(WavyShare);
    chooseIndicator("RSI");
    _Window->addIndicatorPushButton->click();
    chooseIndicator("MACD");
    _Window->addIndicatorPushButton->click();
    chooseIndicator("ADX");
    _Window->y2PushButton->setChecked(true);
    QApplication::processEvents();
    QApplication::processEvents();

    std::vector<std::pair<QwtPlot*, std::string>> panes = {{_Window->shareVolumeChart, "volumes"}};
    for (Charts::IndicatorChart* chart : indicatorCharts())
        if (chart->isVisible())
            panes.emplace_back(chart, chart->getIndicatorName());
    ASSERT_EQ(panes.size(), 4u);
    EXPECT_EQ(panes[1].second, "ADX");
    EXPECT_GE(_Window->priceChartWidget->height(), 200);
    for (const auto& pane : panes) {
        SCOPED_TRACE(pane.second);
        QwtPlot& chart = *pane.first;
        ASSERT_TRUE(chart.isVisible());
        chart.replot();
        QwtScaleWidget& axis = *chart.axisWidget(QwtPlot::yRight);
        // The canvas less its margins (the top one holds the read-out) is where values are drawn.
        const QwtPlotLayout& layout = *chart.plotLayout();
        EXPECT_GE(chart.canvas()->height() - layout.canvasMargin(QwtPlot::xTop) - layout.canvasMargin(QwtPlot::xBottom), 60);
        const QImage picture = axis.grab().toImage();
        const auto* draw = dynamic_cast<const Charts::PriceScaleDraw*>(axis.scaleDraw());
        ASSERT_NE(draw, nullptr);
        const std::vector<QRect>& labels = draw->drawnLabels();
        EXPECT_GE(labels.size(), 2u);
        for (size_t i = 0; i < labels.size(); ++i) {
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].intersects(labels[j])) << i << " and " << j;
            int ink = 0;
            const QRect inside = labels[i].intersected(picture.rect());
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    if (qGray(picture.pixel(x, y)) < 128)
                        ++ink;
            EXPECT_GT(ink, 5) << "label " << i;
            EXPECT_TRUE(picture.rect().contains(labels[i])) << "label " << i << " cut by the axis's edge";
        }
    }
    EXPECT_TRUE(_Window->grab().save(QString(DZ_TEST_BINARY_DIR) + "/chart-page-five-panes-1280x800.png"));
}

// The issue a user met: ADX chosen, then RSI, then "+". The pane added shows the price chart's
// bars at once, without a range change or a scroll: the same time axis, its line drawn, values on
// its axis, and a cursor put on it reads the bar the other panes read at that place.
TEST_F(ChartPageReadOuts, APaneAddedByPlusDrawsThePriceChartsBarsAtOnce)
{
    showWindow();
    select(WavyShare);
    _Window->y2PushButton->setChecked(true);
    chooseIndicator("ADX");
    chooseIndicator("RSI");
    _Window->addIndicatorPushButton->click();
    QApplication::processEvents();

    Charts::IndicatorChart& added = *_Window->shareIndicatorsChart2;
    ASSERT_TRUE(added.isVisible());
    ASSERT_EQ(added.getIndicatorName(), "RSI");
    const std::pair<double, double> prices = bottomAxis(*_Window->shareTaChart);
    EXPECT_EQ(bottomAxis(added), prices);
    EXPECT_EQ(bottomAxis(*_Window->shareIndicatorsChart1), prices);

    // Its blue line over the canvas below the legend: at least one pixel in most of its columns.
    added.replot();
    const QImage canvas = added.canvas()->grab().toImage();
    int columnsDrawn = 0;
    for (int x = 0; x < canvas.width(); ++x)
        if (bluishIn(canvas, QRect(x, 22, 1, canvas.height() - 22)) > 0)
            ++columnsDrawn;
    EXPECT_GT(columnsDrawn, canvas.width() * 3 / 4) << "of " << canvas.width() << " columns";
    // RSI runs 0 .. 100 with lines at 30 and 70: its axis is labelled.
    QwtScaleWidget& axis = *added.axisWidget(QwtPlot::yRight);
    axis.grab();
    const auto* draw = dynamic_cast<const Charts::PriceScaleDraw*>(axis.scaleDraw());
    ASSERT_NE(draw, nullptr);
    EXPECT_GE(draw->drawnLabels().size(), 2u);

    // The mouse over the added pane, a third of the way across: the price chart's cursor stands
    // on the bar under that column of the price chart.
    const int column = added.canvas()->width() / 3;
    const QPoint at(column, added.canvas()->height() / 2);
    QMouseEvent move(QEvent::MouseMove, at, added.canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(added.canvas(), &move);
    const double bar = _Window->shareTaChart->invTransform(QwtPlot::xBottom, column);
    EXPECT_NEAR(_Window->shareTaChart->cursorMarker()->xValue(), bar, 1.0);
    EXPECT_NEAR(added.cursorMarker()->xValue(), bar, 1.0);

    // A range, an interval and a share chosen afterwards reach it as they reach the first pane.
    _Window->m6PushButton->setChecked(true);
    EXPECT_EQ(bottomAxis(added), bottomAxis(*_Window->shareTaChart));
    _Window->intervalWPushButton->setChecked(true);
    EXPECT_EQ(bottomAxis(added), bottomAxis(*_Window->shareTaChart));
    _Window->intervalDPushButton->setChecked(true);
    select(LongShare);
    EXPECT_EQ(bottomAxis(added), bottomAxis(*_Window->shareTaChart));
    EXPECT_EQ(bottomAxis(added), bottomAxis(*_Window->shareIndicatorsChart1));
}

// Each pane's legend names its indicator and reads its values at the newest
// bar, whole, after every change, with no scroll between. Closes rising by one a bar: momentum
// over n bars reads n, and its average n; an EMA of n bars lags (n - 1) / 2 behind such closes, so
// MACD(12, 26) reads 12.5 - 5.5 = 7, its signal 7 and the histogram 0, and MACD(10, 26) 8.
TEST_F(ChartPageReadOuts, EveryLegendIsWholeAfterEachChange)
{
    showWindow();
    select(LongShare);
    _Window->m3PushButton->setChecked(true);
    Charts::IndicatorChart& first = *_Window->shareIndicatorsChart1;
    using Texts = std::vector<std::string>;
    auto texts = [](std::initializer_list<QString> list) {
        Texts result;
        for (const QString& text : list)
            result.push_back(text.toStdString());
        return result;
    };

    chooseIndicator("MTM1");
    typeParam(1, 6);
    typeParam(2, 4);
    EXPECT_EQ(legendOf(first), texts({"MTM1: " + figure(6), QString::fromUtf8("Sygnał: ") + figure(6)}));

    _Window->addIndicatorPushButton->click();
    Charts::IndicatorChart& second = *_Window->shareIndicatorsChart2;
    EXPECT_EQ(legendOf(second), texts({"MTM1: " + figure(6), QString::fromUtf8("Sygnał: ") + figure(6)}));

    chooseIndicator("MACD");
    typeParam(1, 12);
    typeParam(2, 26);
    typeParam(3, 9);
    const Texts macd =
        texts({"MACD: " + figure(7), QString::fromUtf8("Sygnał: ") + figure(7), "Histogram: " + figure(0)});
    EXPECT_EQ(legendOf(first), macd);
    _Window->addIndicatorPushButton->click();
    Charts::IndicatorChart& third = *_Window->shareIndicatorsChart3;
    EXPECT_EQ(legendOf(third), macd);
    EXPECT_EQ(legendOf(second), texts({"MTM1: " + figure(6), QString::fromUtf8("Sygnał: ") + figure(6)}));

    typeParam(1, 10);
    EXPECT_EQ(
        legendOf(first),
        texts({"MACD: " + figure(8), QString::fromUtf8("Sygnał: ") + figure(8), "Histogram: " + figure(0)}));
    EXPECT_EQ(legendOf(third), macd);

    _Window->shareIndicatorChart2ClosePushButton->click();
    QApplication::processEvents();
    EXPECT_EQ(legendOf(third), macd);

    // The first short share's closes rise by a half: momentum over 6 bars reads 3.
    chooseIndicator("MTM1");
    select(FirstShare);
    EXPECT_EQ(legendOf(first), texts({"MTM1: " + figure(3), QString::fromUtf8("Sygnał: ") + figure(3)}));
    const Texts third40 = legendOf(third);
    ASSERT_EQ(third40.size(), 3u);
    EXPECT_EQ(third40[0].rfind("MACD: ", 0), 0u) << third40[0];

    // Closes that only rise leave no loss to average: the strength index reads 100.
    chooseIndicator("RSI");
    typeParam(1, 14);
    select(LongShare);
    EXPECT_EQ(legendOf(first), texts({"RSI: " + figure(100)}));
}

} // namespace
