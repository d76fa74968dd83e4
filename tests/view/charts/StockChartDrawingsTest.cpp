// The price chart's drawings on a real database: the tools driven by mouse and key events on the
// canvas, the stored drawings and their bars in daily, weekly and monthly series.

#include "ChartDatabase.h"
#include "LabelOverlaps.h"
#include "support/MessageBoxRecorder.h"
#include "support/OptionsFolder.h"
#include "support/TempDir.h"

#include "model/QuotationData.h"
#include "model/UserMarkerRecord.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/StockChart.h"
#include "view/charts/usermarkers/DrawingTools.h"
#include "view/charts/usermarkers/UserMarkerSettingsDialog.h"
#include "view/dialogs/ExportChartToImageDialog.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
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
    std::vector<UserMarker*>& selectedMarkersForTest() { return _SelectedMarkers; }
    // The release that ends a drag.
    void finishDragForTest() { finishActiveMarkers(false); }
    void closeUserMarkerSettings() override
    {
        if (openSettingsDialog())
            ++closings;
        StockChart::closeUserMarkerSettings();
    }
    int stored() const
    {
        return chartDatabase().countUserMarkers(getStockName(), getStockTicker(), getStockType(), _Interval);
    }

    ToolsRecorder listener;
    int closings = 0;
};

// The stored parameters of a drawing's rows, by name.
std::map<std::string, std::string> storedParameters(const std::string& id)
{
    std::map<std::string, std::string> params;
    const DataTablePtr rows = chartDatabase().getUserMarkerParameters(id);
    for (int i = 0; i < rows->size(); ++i)
        params[(*rows->row(i))["name"]] = (*rows->row(i))["value"];
    return params;
}

// The look each kind last had is kept for the whole run: a test starts and ends with the built-in
// looks.
struct FreshLooks
{
    FreshLooks() { clear(); }
    ~FreshLooks() { clear(); }
    static void clear()
    {
        for (int kind = 1; kind <= 7; ++kind)
            StockChart::getMarkerParameters(kind)->clear();
    }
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
std::string storeRaw(const std::string& instrumentId, const std::string& source, const std::string& type,
                     const std::vector<std::pair<std::string, std::string>>& points,
                     const std::vector<std::pair<std::string, std::string>>& params = {})
{
    QuotationDataServer& db = chartDatabase();
    const DataTablePtr row = db.execute(
        __LINE__, "INSERT INTO user_markers( idShare, owner, type, interval, source ) VALUES( ?, -1, ?, -1, ? );",
        {instrumentId, type, source});
    const std::string id = (*row->row(0))["id"];
    for (const auto& point : points)
        db.query(__LINE__, "INSERT INTO user_marker_ctrl_points( idUserMarker, x, y ) VALUES( ?, ?, ? );",
                 {id, point.first, point.second});
    for (const auto& param : params)
        db.query(__LINE__, "INSERT INTO user_marker_parameters( idUserMarker, name, value ) VALUES( ?, ?, ? );",
                 {id, param.first, param.second});
    return id;
}

// ----- drawing, storing, reloading -----

TEST(StockChartDrawings, EachKindDrawnIsStoredAndReloadsOnItsBars)
{
    const FreshLooks looks;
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
        // 30 bars with closes 10 … 39: bar 10 to bar 20, priced 15 to 25. The drag ends a little
        // right of bar 20's column, on its candle: the one-point kinds keep that x and are stored
        // on the bar left of it, the others snap to bar 20.
        chart.setTool(c.tool);
        chart.drag(chart.at(10, 15), chart.at(20.2, 25));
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
            // The middle point lies under the ends' pixel midpoint.
            const QwtScaleMap xMap = chart.canvasMap(QwtPlot::xBottom);
            const QwtScaleMap yMap = chart.canvasMap(QwtPlot::yRight);
            const auto middle = [](const QwtScaleMap& map, double a, double b) {
                return map.invTransform(std::trunc(0.5 * qRound(map.transform(a)) + 0.5 * qRound(map.transform(b))));
            };
            EXPECT_DOUBLE_EQ(loaded->getCtrlPoint(1).x(), middle(xMap, 10, 20));
            EXPECT_DOUBLE_EQ(loaded->getCtrlPoint(1).y(),
                             middle(yMap, loaded->getCtrlPoint(0).y(), loaded->getCtrlPoint(2).y()));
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
    const FreshLooks looks;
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
    const FreshLooks looks;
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
    const FreshLooks looks;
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
    const FreshLooks looks;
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
    const FreshLooks looks;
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
    const FreshLooks looks;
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
    const FreshLooks looks;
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
    const FreshLooks looks;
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
    const FreshLooks looks;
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
    const FreshLooks looks;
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
    const FreshLooks looks;
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.showNewShare("DRAW STYLE ONE", 30);
    chart.setTool(4);
    chart.drag(chart.at(5, 15), chart.at(15, 25));
    auto* dialog = dynamic_cast<TrendLineSettingsDialog*>(chart.openSettingsDialog());
    ASSERT_NE(dialog, nullptr);
    dialog->c8PushButton->click();
    chart.closeUserMarkerSettings();

    DrawingChart other;
    other.showNewShare("DRAW STYLE TWO", 30);
    other.setTool(4);
    other.drag(other.at(5, 15), other.at(15, 25));
    auto* line = dynamic_cast<TrendLine*>(other.userMarkers().back());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pen().color(), QColor(0, 0, 0));
}

TEST(StockChartStoredDrawings, CopiedDailyDrawingsShowOnTheirMonths)
{
    const FreshLooks looks;
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.showNewShare("DRAW COPY MONTHS", 300, "2011-01-03");
    // The canvas at the chart's size, as shown, where a pixel is less than a bar: a chart never
    // shown gets no resize event to lay it out.
    chart.updateLayout();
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
    const FreshLooks looks;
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
    const int row = chart.at(0, chart.userMarkers()[1]->getCtrlPoint(0).y()).y();
    int red = 0;
    for (int x = 0; x < canvas.width(); ++x)
        if (canvas.pixelColor(x, row) == QColor(Qt::red))
            ++red;
    EXPECT_GT(red, canvas.width() / 2);

    chart.grab().save(QString(DZ_TEST_BINARY_DIR) + "/chart-drawings.png");
    chart.openSettingsDialog()->grab().save(QString(DZ_TEST_BINARY_DIR) + "/chart-drawing-settings.png");
    // Inside the note's box, below the retracement's lowest level.
    // Inside the note's box: its text was cleared when its window first showed.
    chart.mouse(QEvent::MouseButtonDblClick, chart.at(86, 40) + QPoint(1, 5));
    EXPECT_NE(dynamic_cast<NoteSettingsDialog*>(chart.openSettingsDialog()), nullptr);
    if (chart.openSettingsDialog())
        chart.openSettingsDialog()->grab().save(QString(DZ_TEST_BINARY_DIR) + "/chart-note-settings.png");
}

// On a new 1000 x 560 chart of 120 bars: a retracement from the price `from` at bar 95 to `to` at
// bar 105 and a horizontal line at 60, none selected; the chart saved as `picture` for a look.
void drawLevelsAndLine(DrawingChart& chart, const std::string& share, double from, double to, const char* picture)
{
    chart.resize(1000, 560);
    chart.show();
    chart.showNewShare(share, 120);
    chart.setTool(5);
    chart.drag(chart.at(95, from), chart.at(105, to));
    chart.setTool(3);
    chart.drag(chart.at(50, 60), chart.at(50, 60));
    chart.closeUserMarkerSettings();
    chart.deselectAllUserMarkers();
    chart.replot();
    chart.grab().save(QString(DZ_TEST_BINARY_DIR) + "/" + picture);
}

TEST(StockChartDrawingsPicture, LevelLabelsAndTheLabelOfALineAtOneOfTheirPricesKeepApart)
{
    const FreshLooks looks;
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    // A retracement from 40 at bar 95 to 80 at bar 105: its levels reach past the canvas, so their
    // labels end at its right edge, where the horizontal line's label stands; the line lies on the
    // 50 % level, 60.
    drawLevelsAndLine(chart, "LABELS APART", 40, 80, "chart-labels-apart.png");
    ASSERT_EQ(chart.getUserMarkerCount(), 2);

    // The eight levels from 0 % to 100 % and the line's label at least, none over another.
    const std::vector<QRect>& labels = chart.labelLayout().taken();
    ASSERT_GE(labels.size(), 9u);
    test::expectNoneOverlap(labels);
}

// Black candles (close below open) that wave about 50, their bodies 3 and their wicks 6 high.
void showWavingCandles(DrawingChart& chart, const std::string& name)
{
    const std::string id = chartQuotations().addInstrument("shrs", name, name);
    chartDatabase().beginTransaction();
    for (int i = 0; i < 120; ++i) {
        const double mid = 50 + 5 * std::sin(i / 6.0);
        const QString date = QDate(2012, 1, 2).addDays(i + 2 * (i / 5)).toString("yyyy-MM-dd");
        chartQuotations().addBar("shrs", id, date.toStdString(), mid + 1.5, mid + 3, mid - 3, mid - 1.5);
    }
    chartDatabase().endTransaction();
    chart.setPlotType(1);
    chart.setCandlestickPatternsVisible(false);
    chart.setShareData(name, name);
    chart.setXAxisRange(65, true);
    chart.replot();
}

// How many pixels of the picture inside the rectangle's rows from its top to `rows` below it are
// pure black, the candles' colour. The edges are left out: a label's rectangle holds its text's
// fractional size rounded outwards.
int blackPixels(const QImage& image, const QRect& rect, int rows)
{
    int black = 0;
    for (int y = rect.top() + 1; y <= std::min(rect.top() + rows, rect.bottom()); ++y)
        for (int x = rect.left() + 1; x < rect.right(); ++x)
            if (image.rect().contains(x, y) && image.pixel(x, y) == qRgb(0, 0, 0))
                ++black;
    return black;
}

// The levels of a retracement lie across the candles of three months: their labels are drawn
// after the candles on a light backing, so that no black of a candle shows between their letters,
// and the level lines stay whole under them. The cursor is drawn last, over a horizontal line.
TEST(StockChartDrawingsPicture, LabelsStandReadableOverTheCandlesAndTheCursorOverTheDrawings)
{
    const FreshLooks looks;
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.resize(1280, 800);
    chart.show();
    showWavingCandles(chart, "LABELS OVER CANDLES");
    // Levels 55 - 10 r from bar 60 to bar 90, their labels at their right ends among the candles.
    chart.setTool(5);
    chart.drag(chart.at(60, 45), chart.at(70, 55));
    chart.setTool(3);
    chart.drag(chart.at(100, 52), chart.at(100, 52));
    chart.closeUserMarkerSettings();
    chart.deselectAllUserMarkers();
    ASSERT_EQ(chart.getUserMarkerCount(), 2);
    chart.replot();
    chart.grab().save(QString(DZ_TEST_BINARY_DIR) + "/chart-labels-over-candles.png");
    // The drawings' labels, which carry their texts.
    std::vector<QRect> labels;
    for (std::size_t i = 0; i < chart.labelLayout().taken().size(); ++i)
        if (!chart.labelLayout().takenTexts()[i].isEmpty())
            labels.push_back(chart.labelLayout().taken()[i]);
    ASSERT_GE(labels.size(), 8u);
    // Above the baseline: the letters and what stands between them.
    const int ascent = QFontMetrics(chart.font()).ascent();

    // Without the drawings, candles stand where several labels go.
    chart.setUserMarkersVisible(false);
    const QImage bare = chart.canvas()->grab().toImage();
    int crossed = 0;
    for (const QRect& label : labels)
        if (blackPixels(bare, label, ascent) > 0)
            ++crossed;
    ASSERT_GE(crossed, 3);

    chart.setUserMarkersVisible(true);
    const QImage drawn = chart.canvas()->grab().toImage();
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(blackPixels(drawn, labels[i], ascent), 0) << "label " << i;
    // The 50 % level's line runs in the levels' colour along its whole length, under its label too.
    const UserMarker* retracement = chart.userMarkers()[0];
    const double level50 =
        FibonacciRetracement::levelPrice(3, retracement->getCtrlPoint(0).y(), retracement->getCtrlPoint(2).y());
    const int row = chart.at(60, level50).y();
    int levelColoured = 0;
    for (int x = chart.at(60, level50).x(); x < chart.at(89, level50).x(); ++x)
        if (drawn.pixelColor(x, row) == QColor(160, 0, 160))
            ++levelColoured;
    EXPECT_GE(levelColoured, chart.at(89, level50).x() - chart.at(60, level50).x() - 2);

    // The cursor's grey line crosses the red horizontal line at 52 over it.
    chart.updateCursor(chart.at(110, 40));
    const QImage withCursor = chart.canvas()->grab().toImage();
    const QPoint crossing(chart.at(110, 52).x(), chart.at(110, 52).y());
    ASSERT_EQ(withCursor.pixelColor(crossing.x() + 20, crossing.y()), QColor(Qt::red));
    EXPECT_EQ(withCursor.pixelColor(crossing), QColor(Qt::gray));
}

// The label of each level of a retracement in the chart's last picture, by level (null: left out);
// a level below zero has no place on a logarithmic axis and is not listed.
struct LevelLabels
{
    std::vector<int> levels; // the levels drawn, in table order
    std::vector<int> rows; // their pixel rows
    std::vector<QRect> rects; // their labels
};

LevelLabels levelLabels(const DrawingChart& chart, const UserMarker& retracement)
{
    const double price0 = retracement.getCtrlPoint(0).y();
    const double price2 = retracement.getCtrlPoint(2).y();
    const QwtScaleMap prices = chart.canvasMap(retracement.plotItem()->yAxis());
    const std::vector<QRect>& taken = chart.labelLayout().taken();
    const std::vector<QString>& texts = chart.labelLayout().takenTexts();
    LevelLabels labels;
    for (int level = 0; level < FibonacciRetracement::LevelCount; ++level) {
        const double price = FibonacciRetracement::levelPrice(level, price0, price2);
        if (!std::isfinite(prices.transform(price)))
            continue;
        labels.levels.push_back(level);
        labels.rows.push_back(chart.at(0, price).y());
        const QString text = FibonacciRetracement::levelText(level, price);
        QRect rect;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i] != text)
                continue;
            EXPECT_TRUE(rect.isNull()) << text.toStdString() << " labelled twice";
            rect = taken[i];
        }
        labels.rects.push_back(rect);
    }
    return labels;
}

// The labels read top to bottom in the order of their levels' prices, none over another, each
// whole on the canvas and by its own level: beside it (within 3 pixels of its row, over its line)
// or wholly beyond an end of its line from `lineStart` to `lineEnd`, at most StackedPlaces labels up
// or down. The levels 0 % and 100 % are labelled. Returns how many labels stand beside their level.
int expectLevelLabelsInPriceOrder(const DrawingChart& chart, const LevelLabels& labels, int lineStart, int lineEnd)
{
    std::vector<std::size_t> byRow;
    for (std::size_t i = 0; i < labels.levels.size(); ++i)
        if (!labels.rects[i].isNull())
            byRow.push_back(i);
    std::sort(byRow.begin(), byRow.end(),
              [&](std::size_t a, std::size_t b) { return labels.rows[a] < labels.rows[b]; });
    for (std::size_t k = 1; k < byRow.size(); ++k) {
        const QRect& upper = labels.rects[byRow[k - 1]];
        const QRect& lower = labels.rects[byRow[k]];
        if (labels.rows[byRow[k - 1]] < labels.rows[byRow[k]])
            EXPECT_LT(upper.bottom(), lower.top())
                << "level " << labels.levels[byRow[k - 1]] << " above level " << labels.levels[byRow[k]];
    }
    int beside = 0;
    const QRect canvas = chart.canvas()->contentsRect();
    for (std::size_t i = 0; i < labels.levels.size(); ++i) {
        const QRect& label = labels.rects[i];
        if (label.isNull())
            continue;
        const int level = labels.levels[i], y = labels.rows[i];
        EXPECT_TRUE(canvas.contains(label)) << "level " << level;
        if (label.right() < lineStart || label.left() > lineEnd) {
            EXPECT_LE(std::abs(label.center().y() - y), LabelLayout::StackedPlaces * (label.height() + 2) + 1)
                << "level " << level;
            continue;
        }
        ++beside;
        EXPECT_TRUE(label.top() - 3 <= y && y <= label.bottom() + 3) << "level " << level;
    }
    for (const int end : {0, 7}) {
        const auto at = std::find(labels.levels.begin(), labels.levels.end(), end);
        EXPECT_TRUE(at != labels.levels.end() && !labels.rects[at - labels.levels.begin()].isNull())
            << "level " << end << " left out";
    }
    test::expectNoneOverlap(chart.labelLayout().taken());
    return beside;
}

// A retracement from about 50 at bar 95 to 70 at bar 105 has levels 70 - 20 r: 70, 65.28, 62.36, 60,
// 57.64, 54.28, 52.28, 50 … some closer than a label's height on a 560 pixel chart. A horizontal
// line lies on the 50 % level, 60. Every level's label that has a place stands beside its own
// level or beyond an end of its line, joined by a leader, in price order; none over another.
TEST(StockChartDrawingsPicture, CloseLevelsKeepTheirLabelsByTheirOwnLevels)
{
    const FreshLooks looks;
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    drawLevelsAndLine(chart, "CLOSE LEVELS", 50, 70, "chart-close-levels.png");
    ASSERT_EQ(chart.getUserMarkerCount(), 2);

    const UserMarker* retracement = chart.userMarkers()[0];
    ASSERT_EQ(retracement->getType(), 4);
    // The drag's ends, to the price a pixel stands for.
    ASSERT_NEAR(50, retracement->getCtrlPoint(0).y(), 0.5);
    ASSERT_NEAR(70, retracement->getCtrlPoint(2).y(), 0.5);
    const LevelLabels labels = levelLabels(chart, *retracement);
    const int beside = expectLevelLabelsInPriceOrder(chart, labels, chart.at(95, 50).x(), chart.canvas()->width() - 1);
    // Most levels have room beside them.
    EXPECT_GE(beside, static_cast<int>(labels.levels.size()) / 2);
    // The horizontal line's label stands by its own line too.
    const std::vector<QRect>& taken = chart.labelLayout().taken();
    const int lineY = chart.at(50, 60).y();
    EXPECT_TRUE(taken.back().top() - 3 <= lineY && lineY <= taken.back().bottom() + 3);
}

// A share of 600 sessions whose closes wave between about 40 and 80.
void showLongWave(DrawingChart& chart, const std::string& name)
{
    const std::string id = chartQuotations().addInstrument("shrs", name, name);
    chartDatabase().beginTransaction();
    for (int i = 0; i < 600; ++i) {
        const double mid = 60 + 15 * std::sin(i / 40.0) + 3 * std::sin(i / 5.0);
        const QString date = QDate(2012, 1, 2).addDays(i + 2 * (i / 5)).toString("yyyy-MM-dd");
        chartQuotations().addBar("shrs", id, date.toStdString(), mid - 0.4, mid + 1, mid - 1, mid + 0.4);
    }
    chartDatabase().endTransaction();
    chart.setPlotType(1);
    chart.setCandlestickPatternsVisible(false);
    chart.setShareData(name, name);
}

// Where a retracement's level lines run on the chart: from the left one of its ends for three
// times the ends' distance, at least 30 pixels, to one pixel short of the canvas's right edge.
std::pair<int, int> levelLineSpan(const DrawingChart& chart, const UserMarker& retracement)
{
    const int x0 = chart.at(retracement.getCtrlPoint(0).x(), 0).x();
    const int x2 = chart.at(retracement.getCtrlPoint(2).x(), 0).x();
    const int left = std::min(x0, x2);
    return {left, std::min(left + std::max(30, 3 * std::abs(x0 - x2)) - 1, chart.canvas()->width() - 2)};
}

// A retracement drawn at the three months' view (65 sessions) over a move from the lower to the
// upper fifth of the view, and a note put left of its levels at the two years' view (520
// sessions), where the levels stand a few pixels apart. At both views the level labels read in
// price order, each by its own level, none over another or over the note, and no leader runs
// through the note.
TEST(StockChartDrawingsPicture, AZoomedOutRetracementsLabelsStayInPriceOrderAndOffANote)
{
    const FreshLooks looks;
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.resize(1000, 560);
    chart.show();
    showLongWave(chart, "ZOOMED OUT LEVELS");
    chart.setXAxisRange(65, true);
    chart.replot();
    const QwtScaleDiv& view = chart.axisScaleDiv(QwtPlot::yRight);
    const double span = view.upperBound() - view.lowerBound();
    chart.setTool(5);
    chart.drag(chart.at(560, view.lowerBound() + 0.2 * span), chart.at(575, view.lowerBound() + 0.8 * span));
    chart.closeUserMarkerSettings();
    chart.deselectAllUserMarkers();
    ASSERT_EQ(chart.getUserMarkerCount(), 1);

    chart.setXAxisRange(520, true);
    chart.replot();
    ASSERT_EQ(chart.getUserMarkerCount(), 1);
    const UserMarker* retracement = chart.userMarkers()[0];
    const double price0 = retracement->getCtrlPoint(0).y(), price2 = retracement->getCtrlPoint(2).y();
    // The move's eight levels from 0 % to 100 % lie closer together than eight labels are high.
    const int labelHeight = QFontMetrics(chart.font()).height();
    ASSERT_LT(std::abs(chart.at(0, price0).y() - chart.at(0, price2).y()), 7 * labelHeight);
    // The note's text starts 130 pixels short of the levels' left end, on the 38.2 % level, where
    // labels beyond that end would stand.
    const std::pair<int, int> lines = levelLineSpan(chart, *retracement);
    const double level38 = FibonacciRetracement::levelPrice(2, price0, price2);
    chart.setTool(8);
    const QPoint notePoint(lines.first - 130, chart.at(0, level38).y());
    chart.drag(notePoint, notePoint);
    ASSERT_EQ(chart.getUserMarkerCount(), 2);
    // The note's window clears its placeholder for the user's text.
    auto* written = dynamic_cast<Note*>(chart.userMarkers()[1]);
    ASSERT_NE(written, nullptr);
    written->setText("Opór z marca");
    chart.closeUserMarkerSettings();
    chart.deselectAllUserMarkers();

    for (const int range : {520, 65}) {
        SCOPED_TRACE(range);
        chart.setXAxisRange(range, true);
        chart.replot();
        const UserMarker* levels = nullptr;
        const Note* note = nullptr;
        for (const UserMarker* marker : chart.userMarkers()) {
            if (marker->getType() == 4)
                levels = marker;
            if (marker->getType() == 7)
                note = static_cast<const Note*>(marker);
        }
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(note, nullptr);
        chart.grab().save(QString(DZ_TEST_BINARY_DIR) + QString("/chart-levels-at-%1.png").arg(range));
        const LevelLabels labels = levelLabels(chart, *levels);
        const std::pair<int, int> span = levelLineSpan(chart, *levels);
        expectLevelLabelsInPriceOrder(chart, labels, span.first, span.second);
        // The note's box: 3 pixels left of its text's corner to 3 right of its end, 1 above it.
        const QPoint corner = chart.at(note->getCtrlPoint(0).x(), note->getCtrlPoint(0).y());
        const QRect box(corner - QPoint(3, 1), note->textSize() + QSize(6, 2));
        for (std::size_t i = 0; i < labels.levels.size(); ++i) {
            const QRect& label = labels.rects[i];
            if (label.isNull())
                continue;
            EXPECT_FALSE(label.intersects(box)) << "level " << labels.levels[i];
            const QLine line(span.first, labels.rows[i], span.second, labels.rows[i]);
            if (!LabelLayout::needsLeader(label, line))
                continue;
            const QLine leader = LabelLayout::leaderTo(label, line);
            for (int step = 0; step <= 32; ++step) {
                const QPointF at = QLineF(leader).pointAt(step / 32.0);
                EXPECT_FALSE(box.contains(at.toPoint())) << "the leader of level " << labels.levels[i];
            }
        }
    }
}

// A time zone of two sessions drawn at the three months' view: at the two years' view its first
// lines stand a few pixels apart. Each zone's label stands right of its own line, whole on the
// canvas, in the zones' order left to right, none over another; those with no place are left out.
TEST(StockChartDrawingsPicture, AZoomedOutTimeZonesLabelsStayInTheirZonesOrder)
{
    const FreshLooks looks;
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.resize(1000, 560);
    chart.show();
    showLongWave(chart, "ZOOMED OUT ZONES");
    chart.setXAxisRange(65, true);
    chart.replot();
    chart.setTool(6);
    chart.drag(chart.at(540, 60), chart.at(542, 60));
    chart.closeUserMarkerSettings();
    chart.deselectAllUserMarkers();
    ASSERT_EQ(chart.getUserMarkerCount(), 1);

    chart.setXAxisRange(520, true);
    chart.replot();
    chart.grab().save(QString(DZ_TEST_BINARY_DIR) + "/chart-zones-zoomed-out.png");
    const UserMarker* zones = chart.userMarkers()[0];
    const int first = static_cast<int>(zones->getCtrlPoint(0).x());
    const int unit = static_cast<int>(zones->getCtrlPoint(2).x()) - first;
    ASSERT_EQ(2, unit);
    // The lines of the zones 0, 1 and 1 lie within 8 pixels, closer than two labels are wide.
    ASSERT_LE(chart.at(first + 2 * unit, 60).x() - chart.at(first, 60).x(), 8);

    const std::vector<QRect>& taken = chart.labelLayout().taken();
    const std::vector<QString>& texts = chart.labelLayout().takenTexts();
    const QRect canvas = chart.canvas()->contentsRect();
    // The zones' labels taken follow the zones' table: each names the zone of a line left of it.
    // (The read-outs along the canvas's top are taken without a text.)
    int zone = 0;
    int lastLeft = -1;
    int placed = 0;
    QString firstText;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (texts[i].isEmpty())
            continue;
        if (firstText.isEmpty())
            firstText = texts[i];
        while (zone < FibonacciTimeZone::ZoneCount && FibonacciTimeZone::zoneLabel(zone) != texts[i])
            ++zone;
        ASSERT_LT(zone, +FibonacciTimeZone::ZoneCount) << "label " << texts[i].toStdString() << " out of order";
        const int lineX = chart.at(first + unit * FibonacciTimeZone::zoneOffset(zone), 60).x();
        EXPECT_GT(taken[i].left(), lineX) << "zone " << zone;
        EXPECT_LE(taken[i].left(), lineX + 8) << "zone " << zone;
        EXPECT_GE(taken[i].left(), lastLeft) << "zone " << zone;
        EXPECT_TRUE(canvas.contains(taken[i])) << "zone " << zone;
        lastLeft = taken[i].left();
        ++zone;
        ++placed;
    }
    // The first zone and the wide ones further on have room.
    EXPECT_GE(placed, 5);
    EXPECT_EQ("0", firstText);
    test::expectNoneOverlap(taken);
}

// The label colour's ink: the levels' purple (160, 0, 160) and its blends with the white under it.
bool levelInk(QRgb pixel)
{
    return qRed(pixel) - qGreen(pixel) > 40 && qBlue(pixel) - qGreen(pixel) > 40;
}

// The rows, top to bottom, that hold ink of the text drawn alone in the font.
std::vector<int> inkRowsOf(const QString& text, const QFont& font)
{
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(QColor(160, 0, 160));
        painter.drawText(QPoint(20, 40), text);
    }
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (levelInk(image.pixel(x, y))) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// A time zone of five sessions from bar 20 on a chart of 120 sessions, saved as a picture of
// 1024 x 768: its zone lines are the picture's columns that the zone changes for 100 rows or more,
// each starting at the top of the price chart in the picture, below its title. Right of each of the
// six lines, its label ("0", "1", "1", "2", "3", "5") shows every ink row the text has
// drawn alone in the chart's font, the first of them below the top of the chart: none is cut.
TEST(StockChartDrawingsPicture, ThePicturesTimeZoneLabelsStandWholeBelowItsTitle)
{
    const FreshLooks looks;
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.resize(1000, 560);
    chart.show();
    chart.showNewShare("ZONES PICTURE", 120);
    chart.setTool(6);
    chart.drag(chart.at(20, 40), chart.at(25, 40));
    chart.closeUserMarkerSettings();
    chart.deselectAllUserMarkers();
    ASSERT_EQ(chart.getUserMarkerCount(), 1);

    QPixmap with, without;
    ASSERT_TRUE(ExportChartToImageDialog::composePicture({&chart, nullptr, {}}, 1024, 768, with));
    QwtPlotItem* zones = chart.userMarkers()[0]->plotItem();
    zones->setVisible(false);
    ASSERT_TRUE(ExportChartToImageDialog::composePicture({&chart, nullptr, {}}, 1024, 768, without));
    zones->setVisible(true);
    const QImage drawn = with.toImage().convertToFormat(QImage::Format_RGB32);
    const QImage bare = without.toImage().convertToFormat(QImage::Format_RGB32);
    drawn.save(QString(DZ_TEST_BINARY_DIR) + "/chart-picture-time-zones.png");
    ASSERT_EQ(QSize(1024, 768), drawn.size());

    // The zone lines, left to right, and the first row each changes.
    std::vector<int> lines, tops;
    for (int x = 0; x < drawn.width(); ++x) {
        int changed = 0, top = -1;
        for (int y = 0; y < drawn.height(); ++y)
            if (drawn.pixel(x, y) != bare.pixel(x, y)) {
                ++changed;
                if (top < 0)
                    top = y;
            }
        // A line that falls between two pixel columns is drawn over both: one line.
        if (changed >= 100 && (lines.empty() || lines.back() != x - 1)) {
            lines.push_back(x);
            tops.push_back(top);
        } else if (changed >= 100) {
            lines.back() = x;
            tops.back() = std::min(tops.back(), top);
        }
    }
    // Bars 20, 25, 30, 40, 55 and 80; the next zone, at bar 120, is past the last session.
    ASSERT_EQ(lines.size(), 6u);
    // The chart's top in the picture: where the solid lines start, below the title's strip.
    const int chartTop = tops[1];
    EXPECT_GT(chartTop, 10);
    const char* const texts[] = {"0", "1", "1", "2", "3", "5"};
    for (std::size_t zone = 0; zone < 6; ++zone) {
        const std::vector<int> expected = inkRowsOf(texts[zone], chart.font());
        ASSERT_FALSE(expected.empty());
        std::vector<int> rows;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = lines[zone] + 1; x <= lines[zone] + 25 && (zone + 1 == lines.size() || x < lines[zone + 1]);
                 ++x)
                if (drawn.pixel(x, y) != bare.pixel(x, y) && levelInk(drawn.pixel(x, y))) {
                    rows.push_back(y);
                    break;
                }
        EXPECT_EQ(expected.size(), rows.size()) << "label of zone " << zone;
        if (rows.empty())
            continue;
        EXPECT_GT(rows.front(), chartTop) << "label of zone " << zone;
        // One run of rows, as the text has alone.
        EXPECT_EQ(expected.back() - expected.front(), rows.back() - rows.front()) << "label of zone " << zone;
    }
}

} // namespace

namespace {

// ----- each kind's look through the database -----

TEST(StockChartStoredDrawings, EachKindSavedAgainCopiedErasedAndReloadedWithItsLook)
{
    const FreshLooks looks;
    Testing::ScopedMessageBoxRecorder boxes;
    struct Case
    {
        int tool;
        std::function<void(UserMarker*)> restyle;
        std::map<std::string, std::string> look;
    };
    const std::string blue = "4278190335";
    const Case cases[] = {
        {2, [](UserMarker* m) { static_cast<VerticalLine*>(m)->setLinePen(QPen(QBrush(Qt::blue), 3, Qt::DotLine)); },
         {{"line_width", "3"}, {"color", blue}, {"style", "style_dots"}}},
        {3, [](UserMarker* m) { static_cast<HorizontalLine*>(m)->setLinePen(QPen(QBrush(Qt::blue), 2, Qt::DashLine)); },
         {{"line_width", "2"}, {"color", blue}, {"style", "style_dashes"}}},
        {4,
         [](UserMarker* m) {
             auto* line = static_cast<TrendLine*>(m);
             line->setPen(QPen(QBrush(Qt::blue), 4, Qt::SolidLine));
             line->setInfinityRight(true);
             line->setAntialiasing(false);
         },
         {{"line_width", "4"}, {"color", blue}, {"style", "style_solid"}, {"antialiasing", "0"},
          {"infinity_right", "1"}, {"infinity_left", "0"}}},
        {5, [](UserMarker* m) { static_cast<FibonacciRetracement*>(m)->setLineWidth(2); },
         {{"line_width", "2"}, {"color", "4288676000"}}},
        {6, [](UserMarker* m) { static_cast<FibonacciTimeZone*>(m)->setColor(Qt::blue); },
         {{"line_width", "1"}, {"color", blue}}},
        {7, [](UserMarker* m) { static_cast<Rectangle*>(m)->setBorder(false); },
         {{"color", "637534463"}, {"border", "0"}}},
        {8,
         [](UserMarker* m) {
             auto* note = static_cast<Note*>(m);
             note->setText(QString::fromUtf8("it's \"ok\";\nzażółć gęślą jaźń"));
             note->setFontSize(14);
             note->setBold(true);
             note->setMultiline(true);
         },
         {{"note_text", "it's \"ok\";\nzażółć gęślą jaźń"}, {"font_size", "14"}, {"color", "4294901760"},
          {"bold", "1"}, {"italic", "0"}, {"underline", "0"}, {"border", "1"}, {"background", "1"},
          {"multiline", "1"}}},
        {9, [](UserMarker* m) { static_cast<Ruler*>(m)->setPen(QPen(QBrush(Qt::blue), 2)); },
         {{"line_width", "2"}, {"color", blue}}},
        {13, [](UserMarker*) {}, {{"direction", "1"}, {"color", "1"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("tool " + std::to_string(c.tool));
        DrawingChart chart;
        chart.showNewShare("DRAW LOOK " + std::to_string(n++), 30);
        chart.setTool(c.tool);
        chart.drag(chart.at(10, 15), chart.at(20, 25));
        ASSERT_EQ(chart.getUserMarkerCount(), 1);
        UserMarker* marker = chart.userMarkers()[0];
        const std::string id = marker->getDataBaseId();
        ASSERT_FALSE(id.empty());
        c.restyle(marker);
        chart.closeUserMarkerSettings();
        marker->storeInDatabase();
        EXPECT_EQ(chart.stored(), 1) << "stored again in place";
        EXPECT_EQ(marker->getDataBaseId(), id);
        EXPECT_EQ(storedParameters(id), c.look);
        std::vector<QPointF> points;
        for (int i = 0; i < marker->getCtrlPointNumber(); ++i)
            points.push_back(marker->getCtrlPoint(i));

        chart.loadUserMarkers();
        ASSERT_EQ(chart.getUserMarkerCount(), 1);
        UserMarker* loaded = chart.userMarkers()[0];
        for (int i = 0; i < loaded->getParamNumber(); ++i)
            EXPECT_EQ(loaded->getParamValue(i), c.look.at(loaded->getParamName(i))) << loaded->getParamName(i);
        // Stored as the date of the bar on the point's left and the price to the hundredth.
        for (int i = 0; i < loaded->getCtrlPointNumber(); ++i) {
            if (!loaded->isCtrlPointStored(i))
                continue;
            EXPECT_EQ(loaded->getCtrlPoint(i).x(), std::trunc(points[i].x())) << i;
            EXPECT_NEAR(loaded->getCtrlPoint(i).y(), points[i].y(), 0.005) << i;
        }

        // A copy is stored at once as rows of its own; erasing it leaves the original.
        loaded->selectCtrlPoint(0);
        chart.selectedMarkersForTest().push_back(loaded);
        chart.copySelectedMarker();
        ASSERT_EQ(chart.getUserMarkerCount(), 2);
        UserMarker* copy = chart.userMarkers()[1];
        EXPECT_NE(copy->getDataBaseId(), id);
        EXPECT_EQ(chart.stored(), 2);
        EXPECT_EQ(storedParameters(copy->getDataBaseId()), c.look);
        chart.finishDragForTest();
        chart.removeSelectedUserMarkers();
        EXPECT_EQ(chart.stored(), 1);
        chart.loadUserMarkers();
        ASSERT_EQ(chart.getUserMarkerCount(), 1);
        EXPECT_EQ(chart.userMarkers()[0]->getDataBaseId(), id);
    }
}

TEST(StockChartStoredDrawings, EarlierStoredLooksStillLoad)
{
    const FreshLooks looks;
    Testing::ScopedMessageBoxRecorder boxes;
    const std::string share = chartQuotations().addInstrument("shrs", "DRAW OLD LOOKS", "DOL");
    chartQuotations().addBars("shrs", share, "2012-01-02", 20);
    const std::pair<std::string, std::string> a{"2012-01-04", "11.00"}, b{"2012-01-10", "13.00"};
    storeRaw(share, "shrs", "trend", {a, b}, {{"color", "#ff0000ff"}, {"width", "3"}, {"style", "2"}});
    storeRaw(share, "shrs", "note", {a}, {{"text", "stara notatka"}, {"color", "#ff008000"}});
    storeRaw(share, "shrs", "rect", {a, b}, {{"color", "#ffff0000"}, {"width", "1"}, {"style", "1"}});
    DrawingChart chart;
    chart.setShareData("DRAW OLD LOOKS", "DOL");
    chart.setXAxisRange(-1, true);
    ASSERT_EQ(chart.getUserMarkerCount(), 3);
    auto* line = dynamic_cast<TrendLine*>(chart.userMarkers()[0]);
    auto* note = dynamic_cast<Note*>(chart.userMarkers()[1]);
    auto* box = dynamic_cast<Rectangle*>(chart.userMarkers()[2]);
    ASSERT_TRUE(line && note && box);
    EXPECT_EQ(line->pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(line->pen().width(), 3);
    EXPECT_EQ(line->pen().style(), Qt::DashLine);
    EXPECT_EQ(note->getText(), "stara notatka");
    EXPECT_EQ(note->getColor(), QColor(0, 128, 0));
    EXPECT_EQ(box->getColor(), QColor(255, 0, 0, 40));
    EXPECT_EQ(line->getCtrlPoint(0), QPointF(2, 11));
    EXPECT_EQ(line->getCtrlPoint(2), QPointF(6, 13));
}

TEST(StockChartTools, EscapeAndTheCloseButtonStoreTheLineOnce)
{
    const FreshLooks looks;
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.showNewShare("DRAW CLOSE ONCE", 30);
    for (int way = 0; way < 2; ++way) {
        chart.setTool(4);
        chart.drag(chart.at(5, 15), chart.at(15, 25));
        UserMarkerSettingsDialog* dialog = chart.openSettingsDialog();
        ASSERT_NE(dialog, nullptr);
        auto* form = dynamic_cast<TrendLineSettingsDialog*>(dialog);
        ASSERT_NE(form, nullptr);
        form->lineWidthSpinBox->setValue(4 + way);
        chart.closings = 0;
        if (way == 0) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(dialog, &press);
            EXPECT_EQ(chart.closings, 0) << "the press closes nothing";
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(dialog, &release);
        } else {
            dialog->close();
        }
        EXPECT_EQ(chart.closings, 1);
        EXPECT_EQ(chart.openSettingsDialog(), nullptr);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->getUserMarker(), nullptr);
        EXPECT_EQ(dialog->getStockChart(), nullptr);
        EXPECT_EQ(storedParameters(chart.userMarkers().back()->getDataBaseId()).at("line_width"),
                  std::to_string(4 + way));
    }
}

TEST(StockChartTools, AMultilineNoteIsStoredThreeSecondsAfterTheLastChange)
{
    const FreshLooks looks;
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.showNewShare("DRAW NOTE TIMER", 30);
    chart.setTool(8);
    chart.drag(chart.at(10, 20), chart.at(10, 20));
    auto* dialog = dynamic_cast<NoteSettingsDialog*>(chart.openSettingsDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getStockChart(), nullptr) << "the note's window has no chart";
    EXPECT_EQ(dialog->noteTextEdit->toPlainText(), "") << "the placeholder is cleared";
    const std::string id = chart.userMarkers()[0]->getDataBaseId();
    EXPECT_EQ(storedParameters(id).at("note_text"), "Twoja notatka");
    dialog->multilineCheckBox->click();
    QTest::keyClicks(dialog->noteTextEdit, "ab");
    QTest::keyClick(dialog->noteTextEdit, Qt::Key_Return);
    QTest::keyClicks(dialog->noteTextEdit, "c");
    QTest::qWait(1500);
    EXPECT_EQ(storedParameters(id).at("note_text"), "Twoja notatka");
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedParameters(id).at("note_text") != "Twoja notatka"; }, 20000));
    EXPECT_EQ(storedParameters(id).at("note_text"), "ab\nc");
}

} // namespace

namespace {

// Under a real display, with DZ_SCREENSHOT_DIR set, the screen is saved with the chart and each
// settings window in turn, for a person to look at.
void saveScreen(const QString& name)
{
    const QByteArray dir = qgetenv("DZ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(200);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

TEST(StockChartDrawingsPicture, EachSettingsWindowOpensOverTheChart)
{
    const FreshLooks looks;
    Testing::ScopedMessageBoxRecorder boxes;
    DrawingChart chart;
    chart.setWindowTitle("Dazorez");
    chart.resize(1200, 700);
    chart.move(20, 20);
    chart.show();
    chart.showNewShare("DRAW WINDOWS", 120);
    struct Stroke
    {
        int tool;
        double fromBar, fromPrice, toBar, toPrice;
        const char* dialogClass;
    };
    const Stroke strokes[] = {{2, 8, 60, 8, 60, "Dazorez::VerticalLineSettingsDialog"},
                              {3, 20, 100, 20, 100, "Dazorez::HorizontalLineSettingsDialog"},
                              {4, 15, 30, 45, 70, "Dazorez::TrendLineSettingsDialog"},
                              {5, 48, 40, 62, 80, "Dazorez::FibonacciRetracementSettingsDialog"},
                              {6, 64, 20, 68, 20, "Dazorez::FibonacciTimeZoneSettingsDialog"},
                              {7, 70, 60, 82, 90, "Dazorez::RectangleSettingsDialog"},
                              {8, 86, 40, 86, 40, "Dazorez::NoteSettingsDialog"},
                              {9, 92, 110, 104, 125, nullptr},
                              {12, 108, 105, 108, 105, nullptr},
                              {13, 112, 135, 112, 135, nullptr}};
    for (const Stroke& s : strokes) {
        chart.setTool(s.tool);
        chart.drag(chart.at(s.fromBar, s.fromPrice), chart.at(s.toBar, s.toPrice));
    }
    ASSERT_EQ(chart.getUserMarkerCount(), 10);
    chart.closeUserMarkerSettings();
    auto* note = static_cast<Note*>(chart.userMarkers()[6]);
    note->setMultiline(true);
    note->setText(QString::fromUtf8("Wsparcie\nna 40 zł"));
    chart.deselectAllUserMarkers();
    chart.replot();
    saveScreen("drawings-unselected");
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(strokes[i].tool);
        UserMarker* marker = chart.userMarkers()[i];
        chart.deselectAllUserMarkers();
        marker->select();
        chart.selectedMarkersForTest().push_back(marker);
        chart.showUserMarkerSettings(marker);
        chart.replot();
        if (!strokes[i].dialogClass) {
            EXPECT_EQ(chart.openSettingsDialog(), nullptr);
            continue;
        }
        ASSERT_NE(chart.openSettingsDialog(), nullptr);
        EXPECT_STREQ(chart.openSettingsDialog()->metaObject()->className(), strokes[i].dialogClass);
        EXPECT_TRUE(chart.openSettingsDialog()->isVisible());
        EXPECT_EQ(chart.openSettingsDialog()->parentWidget(), chart.window());
        saveScreen(QString("drawings-window-%1").arg(strokes[i].tool));
    }
    // The window travels with the chart's window.
    chart.showUserMarkerSettings(chart.userMarkers()[2]);
    ASSERT_NE(chart.openSettingsDialog(), nullptr);
    const QPoint before = chart.openSettingsDialog()->pos();
    QMoveEvent moved(QPoint(120, 70), QPoint(20, 20));
    QCoreApplication::sendEvent(&chart, &moved);
    EXPECT_EQ(chart.openSettingsDialog()->pos(), before + QPoint(100, 50));
    chart.closeUserMarkerSettings();
}

} // namespace
