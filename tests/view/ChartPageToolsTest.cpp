// The chart page as the user drives it beside the charts: the wheel over the right-hand panel,
// and the settings strip of a drawing, where it stands, what it shows and when it goes.

#include "MainWindowTestSupport.h"
#include "support/QuotationSeriesTestData.h"

#include "view/charts/IndicatorChart.h"
#include "view/charts/StockChart.h"
#include "view/charts/VolumeChart.h"
#include "view/charts/usermarkers/FibonacciRetracement.h"
#include "view/charts/usermarkers/UserMarkerSettingsDialog.h"
#include "view/menutabs/TechnicalAnalysisTab.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>
#include <qwt_text.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class ChartPageTools : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        _Options->set("offline_mode", "1");
        QuotationSeriesTestData data(*_Database);
        // The test program's database is shared by its tests: the shares are written once.
        static const bool written = [&data] {
            data.addBars("shrs", data.addInstrument("shrs", "TOOLS ALFA", "TAL"), "2013-01-02", 300);
            data.addBars("shrs", data.addInstrument("shrs", "TOOLS BETA", "TBE"), "2013-01-02", 300);
            return true;
        }();
        (void)written;
        // A maximised window on a 1280 x 800 screen, less its title bar.
        _Window = chartPageWindow(QSize(1280, 770), {{"TOOLS ALFA", "TAL"}, {"TOOLS BETA", "TBE"}});
        _Window->show();
        select("TOOLS ALFA");
        QApplication::processEvents();
    }

    void TearDown() override
    {
        if (chart().openSettingsDialog())
            chart().closeUserMarkerSettings();
        chart().removeAllUserMarkers();
        _Window.reset();
        MainWindowFixture::TearDown();
    }

    Charts::StockChart& chart() const { return *_Window->shareTaChart; }

    void select(const char* name)
    {
        const QList<QListWidgetItem*> found = _Window->sharesListWidget->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name;
        _Window->sharesListWidget->setCurrentItem(found.first());
        QApplication::processEvents();
    }

    // The canvas pixel of a bar and a price.
    QPoint pixel(double bar, double price) const
    {
        return QPoint(chart().transform(QwtPlot::xBottom, bar), chart().transform(QwtPlot::yRight, price));
    }

    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButtons held)
    {
        QMouseEvent e(type, at, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(chart().canvas(), &e);
    }

    // A Fibonacci retracement drawn with its tool from one point to another, as the user draws it;
    // its strip opens at the release.
    void drawRetracement(const QPoint& from, const QPoint& to)
    {
        chart().removeAllUserMarkers();
        chart().replot();
        chart().setTool(5);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        chart().replot();
        QApplication::processEvents();
    }

    // From a twentieth of the shown bars at a low price to three twentieths at a high one: the
    // levels run from the first point over the canvas's left third and up and down the whole of
    // its height.
    void drawRetracementOnTheLeft()
    {
        double first = 0;
        double last = 0;
        chart().getVisibleInterval(first, last);
        const double span = last - first;
        const QwtInterval prices = chart().axisInterval(QwtPlot::yRight);
        const double low = prices.minValue() + 0.2 * prices.width();
        const double high = prices.minValue() + 0.7 * prices.width();
        drawRetracement(pixel(first + 0.05 * span, low), pixel(first + 0.15 * span, high));
    }

    UserMarkerSettingsDialog* strip() const { return chart().openSettingsDialog(); }

    // A left click in the middle of a widget, as the user makes it.
    static void clickOn(QWidget* widget)
    {
        const QPoint at = widget->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    // The strip's place over the canvas, its title bar included where the window manager tells it.
    QRect stripOnCanvas(const QWidget& window) const
    {
        const QRect frame = window.frameGeometry();
        return QRect(chart().canvas()->mapFromGlobal(frame.topLeft()), frame.size());
    }

    std::unique_ptr<PageWindow> _Window;
};

// A wheel turn as the user makes it over a widget: the application hands a turn that comes from
// the system to the widget under the pointer and then to each parent in turn for as long as none
// takes it (a turn sent by a test stays with its first widget). Answers whether one took it.
bool turnWheel(QWidget* over, QPoint at, int delta)
{
    for (QWidget* widget = over; widget; widget = widget->parentWidget()) {
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        event.ignore();
        QApplication::sendEvent(widget, &event);
        if (event.isAccepted())
            return true;
        if (widget->isWindow())
            break;
        at = widget->mapToParent(at);
    }
    return false;
}

TEST_F(ChartPageTools, TheWheelOverTheRightPanelScrollsItAndZoomsNoChartAtItsEndToo)
{
    QScrollArea* panel = _Window->scrollArea_5;
    QScrollBar* bar = panel->verticalScrollBar();
    ASSERT_TRUE(panel->isVisible());
    // Short enough a window that the panel scrolls at all.
    _Window->resize(1280, 560);
    QApplication::processEvents();
    ASSERT_GT(bar->maximum(), 0) << "the panel has nothing to scroll";
    bar->setValue(0);
    _Window->m3PushButton->click();
    const int range = chart().getXAxisRange();
    ASSERT_EQ(range, 65);
    const QString width = _Window->userScaleWidthLineEdit->text();
    double first = 0;
    double last = 0;
    chart().getVisibleInterval(first, last);

    // A label of the panel, where the pointer rests over its texts.
    QLabel* label = nullptr;
    for (QLabel* candidate : panel->widget()->findChildren<QLabel*>())
        if (candidate->isVisible() && !candidate->text().isEmpty()) {
            label = candidate;
            break;
        }
    ASSERT_NE(label, nullptr);
    const auto unchangedChart = [&](const char* when) {
        double nowFirst = 0;
        double nowLast = 0;
        chart().getVisibleInterval(nowFirst, nowLast);
        EXPECT_EQ(chart().getXAxisRange(), range) << when;
        EXPECT_EQ(_Window->userScaleWidthLineEdit->text(), width) << when;
        EXPECT_DOUBLE_EQ(nowLast - nowFirst, last - first) << when;
    };

    EXPECT_TRUE(turnWheel(label, label->rect().center(), -120));
    EXPECT_GT(bar->value(), 0) << "a turn down scrolls the panel down";
    unchangedChart("in the middle of the panel");

    bar->setValue(bar->maximum());
    for (int turn = 0; turn < 3; ++turn) {
        QWidget* under = panel->viewport();
        EXPECT_TRUE(turnWheel(under, under->rect().center(), -120)) << "a turn past the end goes no further";
    }
    EXPECT_EQ(bar->value(), bar->maximum());
    unchangedChart("past the panel's end");

    // Over the chart the same turn zooms (the panel's turns did not take another way there).
    turnWheel(chart().canvas(), chart().canvas()->rect().center(), 120);
    EXPECT_EQ(chart().getXAxisRange(), 60) << "a turn up over the chart shows 5 bars fewer";
    EXPECT_EQ(_Window->userScaleWidthLineEdit->text(), "60");
}

// The legend's read-out row at the canvas's top stays in view and the strip covers none of the
// retracement's lines and labels; the strip is wide enough for its whole title.
TEST_F(ChartPageTools, TheRetracementStripCoversNeitherTheReadOutNorTheDrawingAndShowsItsTitle)
{
    // The read-out of the bar under the pointer, where the user sees it while drawing.
    chart().updateCursor(pixel(100, chart().axisInterval(QwtPlot::yRight).minValue()));
    drawRetracementOnTheLeft();
    UserMarkerSettingsDialog* window = strip();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Ustawienia poziomów Fibonacciego"));
    const QRect onCanvas = stripOnCanvas(*window);
    EXPECT_TRUE(chart().canvas()->rect().contains(onCanvas)) << "over the chart, not off it";

    // The read-out: its text right of and below its point (3, 0), two pixels apart, in the
    // canvas's font.
    const QwtPlotMarker& readOut = *chart().infoMarker();
    ASSERT_FALSE(readOut.label().isEmpty());
    const QPoint at(chart().transform(QwtPlot::xBottom, readOut.xValue()),
                    chart().transform(QwtPlot::yRight, readOut.yValue()));
    const QSizeF textSize = readOut.label().textSize(chart().canvas()->font());
    const QRect readOutRect(at + QPoint(readOut.spacing(), readOut.spacing()), textSize.toSize());
    EXPECT_FALSE(onCanvas.intersects(readOutRect))
        << "strip " << onCanvas.x() << "," << onCanvas.y() << " read-out to " << readOutRect.right() << ","
        << readOutRect.bottom();

    // The retracement's own colour, under the strip.
    auto* retracement = dynamic_cast<Charts::FibonacciRetracement*>(chart().userMarkers().back());
    ASSERT_NE(retracement, nullptr);
    const QColor levels = retracement->getColor();
    const QImage canvas = chart().canvas()->grab().toImage();
    int purple = 0;
    int purpleAnywhere = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixelColor(x, y) == levels) {
                ++purpleAnywhere;
                purple += onCanvas.contains(x, y) ? 1 : 0;
            }
    EXPECT_GT(purpleAnywhere, 1000) << "the retracement is drawn";
    EXPECT_EQ(purple, 0) << "pixels of the retracement under its strip";

    // The title in the bold window-title font, beside at least a close button as wide as a title
    // bar is high.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    EXPECT_GE(window->width(), title.horizontalAdvance(window->windowTitle()) + 2 * title.height());
    EXPECT_EQ(window->minimumWidth(), window->maximumWidth()) << "the strip keeps a fixed width";
}

// Each way the user ends the editing closes the strip.
TEST_F(ChartPageTools, TheStripClosesOnDeselectionEscapeAnotherShareAndAnotherPage)
{
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"a double click off the drawing",
         [this] {
             const QPoint empty = chart().canvas()->rect().bottomRight() - QPoint(5, 5);
             mouse(QEvent::MouseButtonDblClick, empty, Qt::LeftButton);
         }},
        {"Escape in the strip",
         [this] {
             for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                 QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier);
                 QApplication::sendEvent(strip(), &key);
             }
         }},
        {"a click on an empty part of the price chart",
         [this] {
             const QPoint empty = chart().canvas()->rect().bottomRight() - QPoint(5, 5);
             mouse(QEvent::MouseButtonPress, empty, Qt::LeftButton);
             mouse(QEvent::MouseButtonRelease, empty, Qt::NoButton);
         }},
        {"a click on the volume pane", [this] { clickOn(_Window->shareVolumeChart->canvas()); }},
        {"a click on an indicator pane", [this] { clickOn(_Window->shareIndicatorsChart1->canvas()); }},
        {"another share", [this] { select("TOOLS BETA"); }},
        {"another page", [this] { _Window->optionsTabWidget->setCurrentWidget(_Window->optionsQuotationsTab); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.first);
        _Window->optionsTabWidget->setCurrentWidget(_Window->optionsTaTab);
        select("TOOLS ALFA");
        drawRetracementOnTheLeft();
        UserMarkerSettingsDialog* window = strip();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        ending.second();
        QApplication::processEvents();
        EXPECT_EQ(strip(), nullptr);
        EXPECT_FALSE(window->isVisible());
        // A click deselects; another page only hides the strip until the page is back.
        if (std::string(ending.first).find("click") != std::string::npos)
            EXPECT_EQ(chart().getSelectedMarkerCount(), 0);
    }
}

// A click on another drawing lets the selected one go and closes its strip; a click on the
// selected drawing keeps both.
TEST_F(ChartPageTools, AClickOnAnotherDrawingClosesTheStrip)
{
    drawRetracementOnTheLeft();
    ASSERT_NE(strip(), nullptr);
    // Clicking on one of the retracement's own points keeps it selected with its strip.
    auto* retracement = chart().userMarkers().back();
    const QPoint end = pixel(retracement->getCtrlPoint(2).x(), retracement->getCtrlPoint(2).y());
    mouse(QEvent::MouseButtonPress, end, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, end, Qt::NoButton);
    QApplication::processEvents();
    ASSERT_NE(strip(), nullptr);
    EXPECT_TRUE(strip()->isVisible());
    EXPECT_EQ(chart().getSelectedMarkerCount(), 1);

    // A horizontal line at a price over the right half of the canvas, away from the retracement.
    double first = 0;
    double last = 0;
    chart().getVisibleInterval(first, last);
    const QwtInterval prices = chart().axisInterval(QwtPlot::yRight);
    const double price = prices.minValue() + 0.9 * prices.width();
    chart().setTool(3);
    const QPoint onLine = pixel(first + 0.8 * (last - first), price);
    mouse(QEvent::MouseButtonPress, onLine, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, onLine, Qt::NoButton);
    ASSERT_EQ(chart().getUserMarkerCount(), 2);
    // The retracement selected again by a double click on its end, its strip open.
    mouse(QEvent::MouseButtonDblClick, end, Qt::LeftButton);
    chart().replot();
    ASSERT_EQ(chart().getSelectedMarkerCount(), 1);
    ASSERT_EQ(chart().selectedMarkers()[0], retracement);
    UserMarkerSettingsDialog* window = strip();
    ASSERT_NE(window, nullptr);

    const QPoint elsewhereOnLine = pixel(first + 0.6 * (last - first), price);
    mouse(QEvent::MouseButtonPress, elsewhereOnLine, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, elsewhereOnLine, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(strip(), nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(chart().getSelectedMarkerCount(), 0);
    EXPECT_EQ(chart().getUserMarkerCount(), 2) << "the click moved or removed no drawing";
}

// Escape puts the chosen tool down and unchecks its buttons in both toolbars, from the buttons and
// from the chart, with the lock on as well: the lock keeps a tool after a drawing, not against
// Escape. A drag afterwards draws nothing.
TEST_F(ChartPageTools, EscapePutsTheChosenToolDown)
{
    for (const bool locked : {false, true}) {
        for (const bool onChart : {false, true}) {
            SCOPED_TRACE(std::string(locked ? "locked" : "unlocked")
                         + (onChart ? ", on the chart" : ", on the button"));
            if (_Window->lockToolPushButton->isChecked() != locked)
                _Window->lockToolPushButton->click();
            _Window->trendLinePushButton->click();
            ASSERT_TRUE(_Window->trendLinePushButton->isChecked());
            ASSERT_TRUE(_Window->minTrendLinePushButton->isChecked());
            ASSERT_EQ(chart().getTool(), 4);

            QWidget* focused = onChart ? static_cast<QWidget*>(chart().canvas()) : _Window->trendLinePushButton;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(focused, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(focused, &release);

            EXPECT_EQ(chart().getTool(), 0);
            EXPECT_FALSE(_Window->trendLinePushButton->isChecked());
            EXPECT_FALSE(_Window->minTrendLinePushButton->isChecked());
            EXPECT_EQ(_Window->lockToolPushButton->isChecked(), locked) << "Escape leaves the lock as it was";

            const int drawings = chart().getUserMarkerCount();
            const QRect canvas = chart().canvas()->rect();
            const QPoint from = canvas.center() - QPoint(canvas.width() / 6, canvas.height() / 6);
            const QPoint to = canvas.center() + QPoint(canvas.width() / 6, canvas.height() / 6);
            mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
            mouse(QEvent::MouseMove, to, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
            EXPECT_EQ(chart().getUserMarkerCount(), drawings) << "a drag after Escape drew a line";
            EXPECT_EQ(strip(), nullptr);
        }
    }
}

// With the lock on, Escape in the strip of the drawing just drawn closes the strip and keeps the
// tool for the next drawing; Escape on the page then puts it down.
TEST_F(ChartPageTools, EscapeInTheStripOfALockedToolClosesOnlyTheStrip)
{
    _Window->lockToolPushButton->click();
    ASSERT_TRUE(_Window->lockToolPushButton->isChecked());
    _Window->trendLinePushButton->click();
    const QRect canvas = chart().canvas()->rect();
    mouse(QEvent::MouseButtonPress, canvas.center(), Qt::LeftButton);
    mouse(QEvent::MouseMove, canvas.center() + QPoint(80, -40), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, canvas.center() + QPoint(80, -40), Qt::NoButton);
    UserMarkerSettingsDialog* window = strip();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(chart().getTool(), 4) << "the lock keeps the tool after the drawing";
    QApplication::setActiveWindow(window);
    if (QApplication::activeWindow() != window)
        GTEST_SKIP() << "this platform activates no window";

    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window, &key);
    }
    EXPECT_EQ(strip(), nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(chart().getTool(), 4);
    EXPECT_TRUE(_Window->trendLinePushButton->isChecked());

    QApplication::setActiveWindow(_Window.get());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(_Window->trendLinePushButton, &escape);
    EXPECT_EQ(chart().getTool(), 0);
    EXPECT_FALSE(_Window->trendLinePushButton->isChecked());
}

// In every range of the page the newest candle is drawn whole, half a bar inside the canvas's
// right edge, and the oldest shown one half a bar inside its left edge; every pane below the
// prices keeps the same time axis.
TEST_F(ChartPageTools, TheNewestCandleIsWholeInEveryRange)
{
    _Window->showVolumeCheckBox->setChecked(true);
    _Window->rightMarginPushButton->setChecked(false);
    _Window->taCandlestickPlotPushButton->click();
    QApplication::processEvents();
    const std::vector<std::pair<const char*, QPushButton*>> ranges = {{"4 weeks", _Window->w4PushButton},
                                                                      {"3 months", _Window->m3PushButton},
                                                                      {"6 months", _Window->m6PushButton},
                                                                      {"1 year", _Window->y1PushButton},
                                                                      {"all", _Window->aPushButton}};
    for (const auto& range : ranges) {
        SCOPED_TRACE(range.first);
        range.second->click();
        QApplication::processEvents();
        double first = 0;
        double last = 0;
        chart().getVisibleInterval(first, last);
        ASSERT_EQ(last, chart().getQuotationCount() - 1) << "the range ends on the newest bar";
        const QwtScaleDiv& time = chart().axisScaleDiv(QwtPlot::xBottom);
        EXPECT_DOUBLE_EQ(time.lowerBound(), first - 0.5);
        EXPECT_DOUBLE_EQ(time.upperBound(), last + 0.5);
        for (QwtPlot* pane :
             std::initializer_list<QwtPlot*>{_Window->shareVolumeChart, _Window->shareIndicatorsChart1}) {
            const QwtScaleDiv& paneTime = pane->axisScaleDiv(QwtPlot::xBottom);
            EXPECT_DOUBLE_EQ(paneTime.lowerBound(), time.lowerBound());
            EXPECT_DOUBLE_EQ(paneTime.upperBound(), time.upperBound());
        }
    }

    // Four weeks: the newest candle's body has its right side, a vertical run of ink, in a column
    // right of the candle's centre and inside the canvas.
    _Window->w4PushButton->click();
    chart().replot();
    const QImage canvas = chart().canvas()->grab().toImage();
    const int newest = chart().getQuotationCount() - 1;
    const int column = chart().transform(QwtPlot::xBottom, newest);
    const int spacing = chart().transform(QwtPlot::xBottom, newest) - chart().transform(QwtPlot::xBottom, newest - 1);
    ASSERT_LT(column + spacing / 2, canvas.width() + 1) << "the newest bar's half is off the canvas";
    int rightSide = -1;
    for (int x = column + 1; x < std::min(canvas.width(), column + spacing / 2 + 1); ++x) {
        int ink = 0;
        for (int y = 0; y < canvas.height(); ++y)
            if (qGray(canvas.pixel(x, y)) < 100)
                ++ink;
        if (ink > 2)
            rightSide = x;
    }
    EXPECT_GT(rightSide, column) << "no right side of the newest candle's body right of column " << column;
}

} // namespace
