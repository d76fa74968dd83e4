// The price chart's drawings on a real database: the tools driven by mouse and key events on the
// canvas, the stored drawings and their bars in daily, weekly and monthly series.

#include "ChartDatabase.h"
#include "support/MessageBoxRecorder.h"
#include "support/OptionsFolder.h"
#include "support/TempDir.h"

#include "model/QuotationData.h"
#include "model/UserMarkerRecord.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/StockChart.h"
#include "view/charts/UserMarker.h"
#include "view/charts/UserMarkerSettingsDialog.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;
using namespace Dazorez::test;

namespace {

struct ToolsRecorder : ToolsEventListener
{
    void toolReset(int tool) override { tools.push_back(tool); }
    std::vector<int> tools;
};

class DrawingChart : private DatabaseFirst, private InImagesFolder, public StockChart
{
public:
    DrawingChart()
    {
        resize(800, 500);
        addToolsEventListener(&listener);
        _UserMarkersVisible = true;
    }

    // A share of the test's own with count weekday bars (close 10 + i) from the first date.
    void showNewShare(const std::string& name, int count, const std::string& first = "2012-01-02")
    {
        chartQuotations().addBars("shrs", chartQuotations().addInstrument("shrs", name, name), first, count);
        setShareData(name, name);
        setXAxisRange(-1, true);
        replot();
    }

    QPoint at(double bar, double price) const { return _Picker->transform(QPointF(bar, price)); }
    QPointF plotPoint(const QPoint& pixel) const { return _Picker->invTransform(pixel); }

    void mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, pos, button == Qt::NoButton ? Qt::NoButton : button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(), &e);
    }
    void hover(const QPoint& pos)
    {
        QMouseEvent e(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(), &e);
    }
    // A left press, a drag to the second point and the release.
    void drag(const QPoint& from, const QPoint& to)
    {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }
    int stored() const
    {
        return chartDatabase().countUserMarkers(getStockName(), getStockTicker(), getStockType(), _Interval);
    }

    ToolsRecorder listener;
};

// Log entries carry a time stamp before their text.
std::vector<std::string> logTexts()
{
    std::vector<std::string> texts;
    for (const std::string& entry : LogManager::instance()->takeGeneralEntries())
        texts.push_back(entry.substr(LogManager::entryStamp().size()));
    return texts;
}

// A drawing row with the given point rows ({date, price}) written as an imported file would.
void storeRaw(const std::string& instrumentId, const std::string& source, const std::string& type,
              const std::vector<std::pair<std::string, std::string>>& points)
{
    QuotationDataServer& db = chartDatabase();
    const DataTablePtr row = db.execute(
        __LINE__, "INSERT INTO user_markers( idShare, owner, type, interval, source ) VALUES( ?, -1, ?, -1, ? );",
        {instrumentId, type, source});
    const std::string id = (*row->row(0))["id"];
    for (const auto& point : points)
        db.query(__LINE__, "INSERT INTO user_marker_ctrl_points( idUserMarker, x, y ) VALUES( ?, ?, ? );",
                 {id, point.first, point.second});
}

// ----- drawing, storing, reloading -----

TEST(StockChartDrawings, EachKindDrawnIsStoredAndReloadsOnItsBars)
{
    Testing::ScopedMessageBoxRecorder boxes;
    struct Case
    {
        int tool;
        int type;
        bool twoEnds;
    };
    const Case cases[] = {{2, 1, false}, {3, 2, false}, {4, 3, true},  {5, 4, true},   {6, 5, true},
                          {7, 6, true},  {8, 7, false}, {9, 8, true},  {12, 9, false}, {13, 9, false}};
    int n = 0;
    for (const Case& c : cases) {
        DrawingChart chart;
        chart.showNewShare("DRAW KIND " + std::to_string(n++), 30);
        // 30 bars with closes 10 … 39: bar 10 to bar 20, priced 15 to 25.
        chart.setTool(c.tool);
        chart.drag(chart.at(10, 15), chart.at(20, 25));
        ASSERT_EQ(chart.stored(), 1) << "tool " << c.tool;
        ASSERT_EQ(chart.getUserMarkerCount(), 1);
        const UserMarker* drawn = chart.userMarkers()[0];
        std::vector<QPointF> before;
        for (int i = 0; i < drawn->getCtrlPointNumber(); ++i)
            before.push_back(drawn->getCtrlPoint(i));
        EXPECT_EQ(chart.getTool(), 0);

        chart.loadUserMarkers();
        ASSERT_EQ(chart.getUserMarkerCount(), 1) << "tool " << c.tool;
        const UserMarker* loaded = chart.userMarkers()[0];
        EXPECT_EQ(loaded->getType(), c.type);
        EXPECT_FALSE(loaded->isSelected());
        EXPECT_FALSE(loaded->getDataBaseId().empty());
        if (c.twoEnds) {
            ASSERT_EQ(loaded->getCtrlPointNumber(), 3);
            EXPECT_EQ(loaded->getCtrlPoint(0).x(), 10.0) << "tool " << c.tool;
            EXPECT_EQ(loaded->getCtrlPoint(2).x(), 20.0) << "tool " << c.tool;
            EXPECT_NEAR(loaded->getCtrlPoint(0).y(), 15.0, 0.2);
            EXPECT_NEAR(loaded->getCtrlPoint(2).y(), 25.0, 0.2);
            EXPECT_NEAR(loaded->getCtrlPoint(0).y(), before[0].y(), 0.005);
            EXPECT_NEAR(loaded->getCtrlPoint(2).y(), before[2].y(), 0.005);
            EXPECT_EQ(loaded->getCtrlPoint(1).x(), 15.0) << "the middle point is the ends' midpoint";
            EXPECT_DOUBLE_EQ(loaded->getCtrlPoint(1).y(),
                             (loaded->getCtrlPoint(0).y() + loaded->getCtrlPoint(2).y()) / 2);
        } else {
            // The one point follows the drag to its end.
            ASSERT_EQ(loaded->getCtrlPointNumber(), 1);
            EXPECT_EQ(loaded->getCtrlPoint(0).x(), 20.0) << "tool " << c.tool;
            EXPECT_NEAR(loaded->getCtrlPoint(0).y(), 25.0, 0.2);
            EXPECT_NEAR(loaded->getCtrlPoint(0).y(), before[0].y(), 0.005);
        }
    }
}

TEST(StockChartDrawings, PointsPastTheLastBarReloadOnTheFutureDates)
{
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    // 30 bars: bars 30 … 35 are future dates.
    chart.showNewShare("DRAW FUTURE", 30);
    chart.setTool(4);
    chart.drag(chart.at(25, 30), chart.at(33, 40));
    ASSERT_EQ(chart.stored(), 1);
    chart.loadUserMarkers();
    ASSERT_EQ(chart.getUserMarkerCount(), 1);
    EXPECT_EQ(chart.userMarkers()[0]->getCtrlPoint(2).x(), 33.0);
    EXPECT_EQ(chart.barIndexOfDate("2012-02-10"), "29") << "the last bar";
}

// ----- bars of stored dates -----

TEST(StockChartStoredDates, DailyPointsOnTheSessionBarAndBeyond)
{
    Testing::ScopedMessageBoxRecorder boxes;
    const std::string id = chartQuotations().addInstrument("shrs", "DRAW SESSION", "DSE");
    // 20 bars to Friday 2012-01-27, the session on Monday 2012-01-30: 21 bars shown.
    chartQuotations().addBars("shrs", id, "2012-01-02", 20);
    chartQuotations().setIntraday("shrs", id, "2012-01-30", 37, 38, 36, 37.5);
    DrawingChart chart;
    chart.setIncludeQuotation(true);
    chart.setShareData("DRAW SESSION", "DSE");
    chart.setXAxisRange(-1, true);
    ASSERT_TRUE(chart.hasSessionQuotation());
    ASSERT_EQ(chart.getQuotationCount(), 21);
    EXPECT_EQ(chart.barIndexOfDate("2012-01-04"), "2");
    EXPECT_EQ(chart.barIndexOfDate("2012-01-27"), "19");
    EXPECT_EQ(chart.barIndexOfDate("2012-01-30"), "20") << "the session's bar";
    EXPECT_EQ(chart.barIndexOfDate("2012-01-31"), "21") << "the first future date";
    EXPECT_EQ(chart.barIndexOfDate("2012-02-01"), "22");
}

TEST(StockChartStoredDates, WeeklyPointsGoToTheirWeeksFriday)
{
    Testing::ScopedMessageBoxRecorder boxes;
    const std::string id = chartQuotations().addInstrument("shrs", "DRAW WEEKLY", "DWK");
    // Weeks ending 2012-01-06, 01-13, Thursday 01-19 (no Friday bar) and 01-27.
    chartQuotations().addBars("shrs", id, "2012-01-02", 10);
    chartQuotations().addBars("shrs", id, "2012-01-16", 4);
    chartQuotations().addBars("shrs", id, "2012-01-23", 5);
    DrawingChart chart;
    chart.setShareData("DRAW WEEKLY", "DWK");
    chart.changeInterval(-2);
    chart.setXAxisRange(-1, true);
    ASSERT_EQ(chart.getQuotationCount(), 4);

    struct Case
    {
        const char* date;
        const char* bar;
    };
    const Case cases[] = {
        {"2012-01-11", "1"}, // Wednesday: that week's Friday
        {"2012-01-08", "1"}, // Sunday: the following Friday
        {"2012-01-07", "0"}, // Saturday: the day before
        {"2012-01-18", "3"}, // the week's Friday is no bar's date: the last bar
        {"2012-02-01", "4"}, // past the last bar, with no future dates kept for four bars
    };
    auto points = std::make_shared<DataTable>();
    for (const Case& c : cases) {
        DataRow* row = points->addRow();
        (*row)["x"] = c.date;
        (*row)["y"] = "12.50";
    }
    const DataTablePtr rows = chart.readUserMarkerRows(points, -2);
    ASSERT_EQ(rows->size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ((*rows->row(i))["x"], cases[i].bar) << cases[i].date;
        EXPECT_EQ((*rows->row(i))["y"], "12.50");
    }
}

TEST(StockChartStoredDates, MonthlyPointsCountMonthsFromTheFirstQuotation)
{
    Testing::ScopedMessageBoxRecorder boxes;
    const std::string id = chartQuotations().addInstrument("shrs", "DRAW MONTHLY", "DMO");
    chartQuotations().addBars("shrs", id, "2005-03-01", 500);
    DrawingChart chart;
    chart.setShareData("DRAW MONTHLY", "DMO");
    chart.changeInterval(-3);
    chart.setXAxisRange(-1, true);
    ASSERT_GT(chart.getQuotationCount(), 22);

    auto points = std::make_shared<DataTable>();
    for (const char* date : {"2007-01-10", "2005-03-31", "2006-02-01"}) {
        DataRow* row = points->addRow();
        (*row)["x"] = date;
        (*row)["y"] = "1.00";
    }
    const DataTablePtr rows = chart.readUserMarkerRows(points, -3);
    // (2007 − 2005 − 1) × 12 + (1 − 3) + 12; the first month; (0 × 12) + (2 − 3) + 12.
    EXPECT_EQ((*rows->row(0))["x"], "22");
    EXPECT_EQ((*rows->row(1))["x"], "0");
    EXPECT_EQ((*rows->row(2))["x"], "11");
}

// ----- stored drawings that cannot be placed -----

TEST(StockChartStoredDrawings, WrongPointCountsAreSkippedWithTheirLogLine)
{
    Testing::ScopedMessageBoxRecorder boxes;
    const std::pair<std::string, std::string> a{"2012-01-04", "11.00"}, b{"2012-01-10", "13.00"};

    const std::string share = chartQuotations().addInstrument("shrs", "DRAW LOG SHARE", "DLS");
    chartQuotations().addBars("shrs", share, "2012-01-02", 20);
    storeRaw(share, "shrs", "hline", {a, b});
    storeRaw(share, "shrs", "trend", {a});
    storeRaw(share, "shrs", "note", {{"2012-01-04", "abc"}});
    storeRaw(share, "shrs", "circle", {a});
    storeRaw(share, "shrs", "vline", {a});
    logTexts();
    {
        DrawingChart chart;
        chart.setShareData("DRAW LOG SHARE", "DLS");
        chart.setXAxisRange(-1, true);
        EXPECT_EQ(logTexts(),
                  (std::vector<std::string>{
                      "DRAW LOG SHARE: (HLINE) Niepoprawna ilość punktów kontrolnych. Jedna z linii poziomych nie "
                      "zostanie wyświetlona.",
                      "DRAW LOG SHARE: (TLINE) Niepoprawna ilość punktów kontrolnych. Jedna z linii trendu nie "
                      "zostanie wyświetlona.",
                      "DRAW LOG SHARE: (NOTE) Niepoprawna ilość punktów kontrolnych. Jedna notatka nie zostanie "
                      "wyświetlona"}));
        ASSERT_EQ(chart.getUserMarkerCount(), 1) << "the vertical line still loads";
        EXPECT_EQ(chart.userMarkers()[0]->getCtrlPoint(0).x(), 2.0);
    }

    // An index: the seven kinds name the share (none shown), the trend line and ruler the index.
    const std::string index = chartQuotations().addInstrument("inds", "DRAW LOG INDEX");
    chartQuotations().addBars("inds", index, "2012-01-02", 20);
    storeRaw(index, "inds", "hline", {a, b});
    storeRaw(index, "inds", "ruler", {a});
    {
        DrawingChart chart;
        chart.setIndexData("DRAW LOG INDEX");
        chart.setXAxisRange(-1, true);
        EXPECT_EQ(logTexts(),
                  (std::vector<std::string>{
                      ": (HLINE) Niepoprawna ilość punktów kontrolnych. Jedna z linii poziomych nie zostanie "
                      "wyświetlona.",
                      "DRAW LOG INDEX: (RULER) Niepoprawna ilość punktów kontrolnych. Jedna z linijek nie zostanie "
                      "wyświetlona."}));
    }

    // An ETF's trend line and ruler are skipped without a line.
    const std::string etf = chartQuotations().addInstrument("etf", "DRAW LOG ETF");
    chartQuotations().addBars("etf", etf, "2012-01-02", 20);
    storeRaw(etf, "etf", "trend", {a});
    storeRaw(etf, "etf", "arrow", {a, b});
    {
        DrawingChart chart;
        chart.setEtfData("DRAW LOG ETF");
        chart.setXAxisRange(-1, true);
        EXPECT_EQ(logTexts(),
                  (std::vector<std::string>{
                      ": (ARROW) Niepoprawna ilość punktów kontrolnych. Jedna strzałka nie zostanie wyświetlona"}));
        EXPECT_EQ(chart.getUserMarkerCount(), 0);
    }
}

// ----- the tools -----

TEST(StockChartTools, ClicksWithTheCreatingTools)
{
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.move(40, 50);
    chart.showNewShare("DRAW CLICKS", 30);

    // A trend line of one click is too small: nothing stored, the tool still goes back to none.
    chart.setTool(4);
    chart.drag(chart.at(12, 20), chart.at(12, 20));
    EXPECT_EQ(chart.stored(), 0);
    EXPECT_EQ(chart.getUserMarkerCount(), 0);
    EXPECT_EQ(chart.getTool(), 0);
    EXPECT_EQ(chart.listener.tools, std::vector<int>{4});

    // A horizontal line: stored, selected, its window open 22 pixels below the chart's place.
    chart.setTool(3);
    chart.drag(chart.at(12, 20), chart.at(12, 20));
    EXPECT_EQ(chart.stored(), 1);
    ASSERT_EQ(chart.getSelectedMarkerCount(), 1);
    EXPECT_TRUE(chart.selectedMarkers()[0]->isSelected());
    ASSERT_NE(chart.openSettingsDialog(), nullptr);
    EXPECT_NE(dynamic_cast<HorizontalLineSettingsDialog*>(chart.openSettingsDialog()), nullptr);
    EXPECT_EQ(chart.openSettingsDialog()->pos(), chart.mapToGlobal(chart.pos()) + QPoint(0, 22));
    EXPECT_EQ(chart.openSettingsDialog()->getUserMarker(), chart.userMarkers()[0]);
    EXPECT_EQ(chart.listener.tools, (std::vector<int>{4, 3}));
    EXPECT_EQ(chart.getTool(), 0);

    // Locked: the tool stays for the next line.
    chart.setLocked(true);
    chart.setTool(4);
    chart.drag(chart.at(5, 15), chart.at(9, 18));
    chart.drag(chart.at(15, 25), chart.at(20, 28));
    EXPECT_EQ(chart.getTool(), 4);
    EXPECT_EQ(chart.stored(), 3);
    chart.setLocked(false);

    // The right button creates nothing and keeps the tool; the press is consumed.
    chart.setTool(2);
    QMouseEvent right(QEvent::MouseButtonPress, chart.at(3, 12), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    EXPECT_TRUE(QCoreApplication::sendEvent(chart.canvas(), &right));
    chart.mouse(QEvent::MouseButtonRelease, chart.at(3, 12), Qt::RightButton);
    EXPECT_EQ(chart.getUserMarkerCount(), 3);
    EXPECT_EQ(chart.getTool(), 2);

    // A ruler and an arrow open no window; the open one closes and its line is stored again.
    for (int tool : {9, 12}) {
        chart.setTool(tool);
        chart.drag(chart.at(3, 12), chart.at(8, 14));
        EXPECT_EQ(chart.openSettingsDialog(), nullptr) << "tool " << tool;
    }
    EXPECT_EQ(chart.stored(), 5);
}

TEST(StockChartTools, DraggingTheChartScrollsIt)
{
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.showNewShare("DRAW PAN", 200);
    chart.setXAxisRange(50, true);
    chart.replot();
    const double before = chart.xScroll();
    const QPoint from = chart.at(170, 100);
    chart.mouse(QEvent::MouseButtonPress, from);
    EXPECT_TRUE(chart.isPanning());
    chart.mouse(QEvent::MouseMove, chart.at(175, 100));
    chart.mouse(QEvent::MouseButtonRelease, chart.at(175, 100));
    // Whole pixels: within one pixel's part of a bar.
    const double barsPerPixel = 1.0 / (chart.at(171, 100).x() - chart.at(170, 100).x());
    EXPECT_NEAR(chart.xScroll() - before, 5.0, barsPerPixel) << "canvas " << chart.canvas()->width();
    EXPECT_FALSE(chart.isPanning());

    // Vertical dragging moves the price scroll, held within ±100.
    chart.setVerticalPanning(true);
    chart.mouse(QEvent::MouseButtonPress, QPoint(100, 100));
    for (int i = 0; i < 20; ++i)
        chart.mouse(QEvent::MouseMove, QPoint(100, 100 + 30 * (i + 1)));
    EXPECT_GE(chart.yScroll(), -100.0);
    EXPECT_LE(chart.yScroll(), 100.0);
    EXPECT_EQ(std::fabs(chart.yScroll()), 100.0) << "a long drag reaches the limit";
    chart.mouse(QEvent::MouseButtonRelease, QPoint(100, 700));
}

TEST(StockChartTools, EraserCopyAndDoubleClicks)
{
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.showNewShare("DRAW ERASE", 30);
    // Two horizontal lines at one price: the older one is erased.
    for (int i = 0; i < 2; ++i) {
        chart.setTool(3);
        chart.drag(chart.at(10, 20), chart.at(10, 20));
    }
    chart.closeUserMarkerSettings();
    ASSERT_EQ(chart.stored(), 2);
    UserMarker* newer = chart.userMarkers()[1];
    chart.setTool(10);
    chart.hover(chart.at(15, 20));
    ASSERT_EQ(chart.getSelectedMarkerCount(), 1);
    EXPECT_EQ(chart.selectedMarkers()[0], chart.userMarkers()[0]);
    chart.mouse(QEvent::MouseButtonPress, chart.at(15, 20));
    chart.mouse(QEvent::MouseButtonRelease, chart.at(15, 20));
    ASSERT_EQ(chart.getUserMarkerCount(), 1);
    EXPECT_EQ(chart.userMarkers()[0], newer);
    EXPECT_EQ(chart.stored(), 1);
    EXPECT_EQ(chart.getTool(), 0);

    // A double click with a tool chosen shows the message and selects nothing.
    chart.setTool(1);
    chart.deselectAllUserMarkers();
    chart.mouse(QEvent::MouseButtonDblClick, chart.at(15, 20));
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].title, "Dazorez");
    EXPECT_EQ(boxes->boxes()[0].text, "Masz aktualnie wybrane narzędzie, odznacz je, aby zaznaczyć obiekt na wykresie.");
    EXPECT_EQ(chart.getSelectedMarkerCount(), 0);

    // Without a tool the double click selects the line and opens its window; a second one
    // deselects it and closes the window.
    chart.setTool(0);
    chart.mouse(QEvent::MouseButtonDblClick, chart.at(15, 20));
    ASSERT_EQ(chart.getSelectedMarkerCount(), 1);
    EXPECT_NE(chart.openSettingsDialog(), nullptr);
    chart.mouse(QEvent::MouseButtonDblClick, chart.at(15, 20));
    EXPECT_EQ(chart.getSelectedMarkerCount(), 0);
    EXPECT_EQ(chart.openSettingsDialog(), nullptr);

    // The copy tool: hovering selects a trend line, a drag from its end makes one copy, stored
    // at once; the copied line stays.
    chart.setTool(4);
    chart.drag(chart.at(5, 15), chart.at(15, 25));
    chart.closeUserMarkerSettings();
    ASSERT_EQ(chart.stored(), 2);
    UserMarker* original = chart.userMarkers().back();
    const QPointF originalEnd = original->getCtrlPoint(2);
    chart.setTool(11);
    chart.hover(chart.at(15, 25));
    ASSERT_EQ(chart.getSelectedMarkerCount(), 1);
    chart.mouse(QEvent::MouseButtonPress, chart.at(15, 25));
    chart.mouse(QEvent::MouseMove, chart.at(18, 28));
    EXPECT_EQ(chart.stored(), 3) << "the copy is stored as it is made";
    // Deletes do nothing while a drawing is dragged.
    chart.removeLastUserMarker();
    chart.removeSelectedUserMarkers();
    chart.removeAllUserMarkers();
    EXPECT_EQ(chart.getUserMarkerCount(), 3);
    chart.mouse(QEvent::MouseMove, chart.at(22, 30));
    chart.mouse(QEvent::MouseButtonRelease, chart.at(22, 30));
    EXPECT_EQ(chart.stored(), 3);
    EXPECT_EQ(original->getCtrlPoint(2), originalEnd);
    EXPECT_EQ(chart.userMarkers().back()->getCtrlPoint(2).x(), 22.0);
    EXPECT_NE(dynamic_cast<TrendLineSettingsDialog*>(chart.openSettingsDialog()), nullptr);

    chart.removeAllUserMarkers();
    EXPECT_EQ(chart.stored(), 0);
    EXPECT_EQ(chart.getUserMarkerCount(), 0);
}

TEST(StockChartTools, SpaceResetsTheToolAndTheCursorOptionIsKept)
{
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.showNewShare("DRAW KEYS", 30);
    chart.setTool(7);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(chart.canvas(), &space);
    EXPECT_EQ(chart.getTool(), 0);
    EXPECT_EQ(chart.listener.tools, std::vector<int>{7});

    // Every tool's two images are 21 pixels square, held at their centre.
    for (int tool = 0; tool <= 13; ++tool) {
        chart.setTool(tool);
        for (bool editing : {false, true}) {
            chart.updateToolCursor(editing);
            EXPECT_EQ(chart.canvas()->cursor().pixmap().size(), QSize(21, 21)) << tool << " " << editing;
            EXPECT_EQ(chart.canvas()->cursor().hotSpot(), QPoint(10, 10)) << tool;
        }
    }
    chart.resetTool();
    chart.listener.tools.clear();

    // Editing hides the cursor marker unless the option says 0.
    ApplicationOptions::instance()->set("ta_hide_cursor_while_editing", "1");
    chart.setTool(4);
    chart.mouse(QEvent::MouseButtonPress, chart.at(5, 15));
    EXPECT_FALSE(chart.cursorMarker()->isVisible());
    chart.mouse(QEvent::MouseButtonRelease, chart.at(5, 15));
    EXPECT_TRUE(chart.cursorMarker()->isVisible());
    ApplicationOptions::instance()->set("ta_hide_cursor_while_editing", "0");
    chart.setTool(4);
    chart.mouse(QEvent::MouseButtonPress, chart.at(5, 15));
    EXPECT_TRUE(chart.cursorMarker()->isVisible());
    chart.mouse(QEvent::MouseButtonRelease, chart.at(5, 15));
    ApplicationOptions::instance()->set("ta_hide_cursor_while_editing", "1");
}

TEST(StockChartTools, KeysOfAnActiveSettingsWindowReachTheChart)
{
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.showNewShare("DRAW DIALOG KEYS", 30);
    chart.setLocked(true);
    chart.setTool(3);
    chart.drag(chart.at(10, 20), chart.at(10, 20));
    UserMarkerSettingsDialog* dialog = chart.openSettingsDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(chart.getTool(), 3);

    // While the window is not the active one the chart keeps its tool.
    QApplication::setActiveWindow(&chart);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(&chart, &space);
    EXPECT_EQ(chart.getTool(), 3);

    // A space in the active window resets the tool; Escape released there closes it and stores
    // the line again.
    QApplication::setActiveWindow(dialog);
    if (QApplication::activeWindow() != dialog)
        GTEST_SKIP() << "this platform activates no window";
    QCoreApplication::sendEvent(dialog, &space);
    EXPECT_EQ(chart.getTool(), 0);
    QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog, &escape);
    EXPECT_EQ(chart.openSettingsDialog(), nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(chart.stored(), 1);
}

TEST(StockChartTools, AStyleWrittenOnOneInstrumentStartsTheNextTrendLine)
{
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.showNewShare("DRAW STYLE ONE", 30);
    chart.setTool(4);
    chart.drag(chart.at(5, 15), chart.at(15, 25));
    auto* dialog = dynamic_cast<TrendLineSettingsDialog*>(chart.openSettingsDialog());
    ASSERT_NE(dialog, nullptr);
    dialog->applyColour(QColor(0, 0, 255));
    chart.closeUserMarkerSettings();

    DrawingChart other;
    other.showNewShare("DRAW STYLE TWO", 30);
    other.setTool(4);
    other.drag(other.at(5, 15), other.at(15, 25));
    auto* line = dynamic_cast<TrendLine*>(other.userMarkers().back());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pen().color(), QColor(0, 0, 255));
}

TEST(StockChartStoredDrawings, CopiedDailyDrawingsShowOnTheirMonths)
{
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.showNewShare("DRAW COPY MONTHS", 300, "2011-01-03");
    // Bar 37 is Wednesday 2011-02-23, bar 122 Wednesday 2011-06-22 (weekdays from Monday
    // 3 January 2011); a pixel either side stays in the month.
    chart.setTool(4);
    chart.drag(chart.at(37, 50), chart.at(122, 100));
    ASSERT_EQ(chart.stored(), 1);
    chart.closeUserMarkerSettings();
    const double start = chart.userMarkers()[0]->getCtrlPoint(0).x();
    const double end = chart.userMarkers()[0]->getCtrlPoint(2).x();
    ASSERT_NEAR(start, 37, 1);
    ASSERT_NEAR(end, 122, 1);

    boxes->answerNext(true);
    chart.changeInterval(-3);
    chart.setXAxisRange(-1, true);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    ASSERT_EQ(chart.getUserMarkerCount(), 1);
    EXPECT_EQ(chart.userMarkers()[0]->getCtrlPoint(0).x(), 1.0) << "February 2011";
    EXPECT_EQ(chart.userMarkers()[0]->getCtrlPoint(2).x(), 5.0) << "June 2011";

    chart.changeInterval(-1);
    chart.setXAxisRange(-1, true);
    ASSERT_EQ(chart.getUserMarkerCount(), 1);
    EXPECT_EQ(chart.userMarkers()[0]->getCtrlPoint(0).x(), start);
    EXPECT_EQ(chart.userMarkers()[0]->getCtrlPoint(2).x(), end);
}

} // namespace

namespace {

TEST(StockChartDrawingsPicture, EveryKindDrawnWithOneSelectedAndItsWindow)
{
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.resize(1000, 560);
    chart.show();
    chart.showNewShare("DRAW PICTURE", 120);
    struct Stroke
    {
        int tool;
        double fromBar, fromPrice, toBar, toPrice;
    };
    const Stroke strokes[] = {{2, 8, 60, 8, 60},      {3, 20, 100, 20, 100}, {4, 15, 30, 45, 70},
                              {5, 48, 40, 62, 80},    {6, 64, 20, 68, 20},   {7, 70, 60, 82, 90},
                              {8, 86, 40, 86, 40},    {9, 92, 110, 104, 125}, {12, 108, 105, 108, 105},
                              {13, 112, 135, 112, 135}};
    for (const Stroke& s : strokes) {
        chart.setTool(s.tool);
        chart.drag(chart.at(s.fromBar, s.fromPrice), chart.at(s.toBar, s.toPrice));
    }
    ASSERT_EQ(chart.getUserMarkerCount(), 10);
    chart.closeUserMarkerSettings();
    chart.deselectAllUserMarkers();
    // A double click on the trend line (half way between its ends' pixels, as the price axis
    // may be logarithmic) selects it and opens its window.
    const UserMarker* trend = chart.userMarkers()[2];
    const QPoint middle = (chart.at(trend->getCtrlPoint(0).x(), trend->getCtrlPoint(0).y())
                           + chart.at(trend->getCtrlPoint(2).x(), trend->getCtrlPoint(2).y()))
                          / 2;
    chart.mouse(QEvent::MouseButtonDblClick, middle);
    ASSERT_EQ(chart.getSelectedMarkerCount(), 1);
    EXPECT_EQ(chart.selectedMarkers()[0]->getType(), 3);
    ASSERT_NE(chart.openSettingsDialog(), nullptr);
    chart.replot();

    // The horizontal line crosses the canvas in red at its price.
    const QImage canvas = chart.canvas()->grab().toImage();
    const int row = chart.at(0, 100).y();
    int red = 0;
    for (int x = 0; x < canvas.width(); ++x)
        if (canvas.pixelColor(x, row) == QColor(Qt::red))
            ++red;
    EXPECT_GT(red, canvas.width() / 2);

    chart.grab().save(QString(DZ_TEST_BINARY_DIR) + "/chart-drawings.png");
    chart.openSettingsDialog()->grab().save(QString(DZ_TEST_BINARY_DIR) + "/chart-drawing-settings.png");
    // Inside the note's box, below the retracement's lowest level.
    chart.mouse(QEvent::MouseButtonDblClick, chart.at(86, 40) + QPoint(30, 9));
    EXPECT_NE(dynamic_cast<NoteSettingsDialog*>(chart.openSettingsDialog()), nullptr);
    if (chart.openSettingsDialog())
        chart.openSettingsDialog()->grab().save(QString(DZ_TEST_BINARY_DIR) + "/chart-note-settings.png");
}

} // namespace
