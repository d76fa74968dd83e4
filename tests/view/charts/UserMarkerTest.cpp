// The drawings on a plot of fixed linear scales and a fixed canvas: bars 0 … 100 over 401 pixels
// (4 pixels a bar, bar b at pixel 4b) and prices 0 … 100 over 301 pixels (price p at 300 − 3p).

#include "ChartDatabase.h"
#include "ChartTestData.h"

#include "model/QuotationData.h"
#include "model/UserMarkerRecord.h"
#include "view/charts/LogScale.h"
#include "view/charts/usermarkers/DrawingTools.h"

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <QImage>
#include <QLocale>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;

namespace {

class FixedPlot : public QwtPlot
{
public:
    FixedPlot()
    {
        for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
            enableAxis(axis, false);
        auto* frame = static_cast<QwtPlotCanvas*>(canvas());
        frame->setFrameStyle(QFrame::NoFrame);
        frame->setContentsMargins(0, 0, 0, 0);
        setContentsMargins(0, 0, 0, 0);
        plotLayout()->setCanvasMargin(0);
        setAxisScale(QwtPlot::xBottom, 0, 100);
        setAxisScale(QwtPlot::yRight, 0, 100);
        resize(401, 301);
        updateLayout();
        replot();
    }
    static QPoint px(double bar, double price) { return QPoint(qRound(4 * bar), qRound(300 - 3 * price)); }
};

// 50 bars from 2011-01-01 and five dates after them: bars 0 … 54 lie on dates.
std::shared_ptr<QuotationData> bars()
{
    auto data = test::flatQuotations(50);
    data->extendDates(5, QuotationData::Daily);
    return data;
}

const int Bound = 55;

struct Kind
{
    const char* key;
    std::function<UserMarker*(const std::shared_ptr<QuotationData>&, const MarkerParametersPtr&)> make;
};

const Kind Kinds[] = {
    {"vline", [](auto d, auto m) { return new VerticalLine(d, m); }},
    {"hline", [](auto d, auto m) { return new HorizontalLine(d, m); }},
    {"trend", [](auto d, auto m) { return new TrendLine(d, m); }},
    {"fibo_ret", [](auto d, auto m) { return new FibonacciRetracement(d, m); }},
    {"fibo_tz", [](auto d, auto m) { return new FibonacciTimeZone(d, m); }},
    {"rect", [](auto d, auto m) { return new Rectangle(d, m); }},
    {"note", [](auto d, auto m) { return new Note(d, m); }},
    {"ruler", [](auto d, auto) { return new Ruler(d); }},
    {"arrow", [](auto d, auto) { return new Arrow(d); }},
};

// A drawing on the fixed plot; one-point kinds placed through their held point 0, the others
// through their first placement and a drag of point 2.
std::unique_ptr<UserMarker> drawn(const Kind& kind, FixedPlot& plot, const QPointF& from, const QPointF& to,
                                  MarkerParametersPtr map = std::make_shared<MarkerParameters>())
{
    std::unique_ptr<UserMarker> marker(kind.make(bars(), map));
    marker->attach(&plot);
    marker->plotItem()->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    if (marker->getCtrlPointNumber() == 1) {
        marker->selectCtrlPoint(0);
        marker->moveActiveCtrlPoint(to);
    } else {
        marker->moveActiveCtrlPoint(from);
        marker->selectCtrlPoint(2);
        marker->moveActiveCtrlPoint(to);
    }
    marker->setSelected(false);
    return marker;
}

// The drawing painted on the whole fixed plot over a ground of one colour.
QImage painted(UserMarker& marker, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QColor& ground)
{
    QImage image(401, 301, QImage::Format_RGB32);
    image.fill(ground);
    {
        QPainter painter(&image);
        marker.plotItem()->draw(&painter, xMap, yMap, QRectF(0, 0, 401, 301));
    }
    return image;
}

// The rows where column 50 holds a drawing's default purple.
std::vector<int> rowsOfLevels(const QImage& image)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(50, y) == QColor(160, 0, 160))
            rows.push_back(y);
    return rows;
}

// The vertical line keeps the pointer's price; every other kind holds cents.
bool kindRoundsPrice(size_t kind)
{
    return kind != 0;
}

TEST(UserMarkerGeometry, FixedPlotMapsBarsAndPricesToWholePixels)
{
    FixedPlot plot;
    ASSERT_EQ(plot.canvas()->geometry().size(), QSize(401, 301));
    EXPECT_DOUBLE_EQ(plot.canvasMap(QwtPlot::xBottom).transform(25), 100.0);
    EXPECT_DOUBLE_EQ(plot.canvasMap(QwtPlot::yRight).transform(50), 150.0);
}

// ----- the base -----

TEST(UserMarkerBase, AFreshDrawingOfEachKind)
{
    struct Case
    {
        int type, points, tolerance;
        double z;
        bool middleStored;
    };
    const Case cases[] = {{1, 1, 8, -1, true},  {2, 1, 8, -1, true},  {3, 3, 8, 29, false},
                          {4, 3, 8, 29, false}, {5, 3, 8, 29, false}, {6, 3, 8, 27, false},
                          {7, 1, 0, 28, true},  {8, 3, 8, 29, false}, {9, 1, 8, 28, true}};
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(Kinds[i].key);
        std::unique_ptr<UserMarker> marker(Kinds[i].make(bars(), std::make_shared<MarkerParameters>()));
        EXPECT_FALSE(marker->isSelected());
        EXPECT_EQ(marker->getActiveCtrlPoint(), -1);
        EXPECT_EQ(marker->getDataBaseId(), "");
        EXPECT_EQ(marker->getType(), cases[i].type);
        EXPECT_EQ(UserMarkerRecord::typeKey(marker->getType()), Kinds[i].key);
        EXPECT_EQ(marker->getCtrlPointNumber(), cases[i].points);
        EXPECT_EQ(marker->getTolerance(), cases[i].tolerance);
        EXPECT_EQ(marker->isCtrlPointStored(1), cases[i].middleStored);
        EXPECT_TRUE(marker->isCtrlPointStored(0));
        if (cases[i].z >= 0)
            EXPECT_EQ(marker->plotItem()->z(), cases[i].z);
        EXPECT_EQ(marker->rtti(), 1000);
    }
}

TEST(UserMarkerBase, TheDateOfAPointIsTheBarOnItsLeft)
{
    Arrow arrow(bars());
    arrow.setCtrlPoint(0, QPointF(3.99, 10));
    EXPECT_EQ(arrow.getCtrlPointDate(0), "2011-01-04");
    arrow.setCtrlPoint(0, QPointF(-0.5, 10));
    EXPECT_EQ(arrow.getCtrlPointDate(0), "2011-01-01");
    arrow.setCtrlPoint(0, QPointF(51.2, 10));
    EXPECT_EQ(arrow.getCtrlPointDate(0), "2011-02-22") << "the second date after the last bar (Feb 19, Saturday)";
}

TEST(UserMarkerBase, MapReadingStopsAtTheFirstMissingOrMistypedKey)
{
    const QPen blue(QBrush(Qt::blue), 3, Qt::DotLine);
    {
        auto map = std::make_shared<MarkerParameters>();
        (*map)["pen"] = blue;
        (*map)["infinity_left"] = true;
        TrendLine line(bars(), map);
        EXPECT_EQ(line.pen(), blue);
        EXPECT_FALSE(line.isInfinityLeft()) << "read after the missing antialiasing";
        EXPECT_EQ(map->count("antialiasing"), 1u) << "the lookup leaves an empty value";
    }
    {
        auto map = std::make_shared<MarkerParameters>();
        (*map)["pen"] = QColor(Qt::blue);
        HorizontalLine line(bars(), map);
        EXPECT_EQ(line.getLinePen(), QPen(QBrush(Qt::red, Qt::SolidPattern), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    }
    {
        auto map = std::make_shared<MarkerParameters>();
        (*map)["color"] = QColor(Qt::blue);
        (*map)["border"] = false;
        Note note(bars(), map);
        EXPECT_EQ(note.getColor(), QColor(Qt::blue));
        EXPECT_TRUE(note.hasBorder()) << "the missing font ends the reading";
        EXPECT_EQ(note.getFontSize(), QFont().pointSize());
    }
    {
        auto map = std::make_shared<MarkerParameters>();
        (*map)["color"] = std::string("blue");
        (*map)["border"] = false;
        Rectangle rectangle(bars(), map);
        EXPECT_EQ(rectangle.getColor(), QColor(0, 0, 255, 38));
        EXPECT_TRUE(rectangle.hasBorder());
    }
}

TEST(UserMarkerBase, ANullMapWorksAndTheSetterChangesOnlyTheDrawing)
{
    FixedPlot plot;
    TrendLine line(bars(), nullptr);
    line.attach(&plot);
    line.setPen(QPen(Qt::green));
    line.setInfinityRight(true);
    EXPECT_EQ(line.pen().color(), QColor(Qt::green));
    EXPECT_TRUE(line.isInfinityRight());
    Note note(bars(), nullptr);
    note.setBold(true);
    EXPECT_TRUE(note.isBold());
}

TEST(UserMarkerBase, TheSecondDrawingOfAKindStartsWithTheFirstOnesLook)
{
    auto map = std::make_shared<MarkerParameters>();
    {
        TrendLine first(bars(), map);
        first.setPen(QPen(QBrush(Qt::blue), 2, Qt::DashLine));
        first.setInfinityLeft(true);
        first.setAntialiasing(false);
        TrendLine second(bars(), map);
        EXPECT_EQ(second.pen(), QPen(QBrush(Qt::blue), 2, Qt::DashLine));
        EXPECT_TRUE(second.isInfinityLeft());
        EXPECT_FALSE(second.isAntialiasing());
    }
    {
        auto notes = std::make_shared<MarkerParameters>();
        Note first(bars(), notes);
        first.setColor(Qt::blue);
        first.setBold(true);
        first.setBorder(false);
        Note second(bars(), notes);
        EXPECT_EQ(second.getColor(), QColor(Qt::blue));
        EXPECT_TRUE(second.isBold());
        EXPECT_FALSE(second.hasBorder());
        second.setText("own");
        EXPECT_EQ(Note(bars(), notes).getText(), "") << "the text is never shared";
    }
    {
        auto boxes = std::make_shared<MarkerParameters>();
        Rectangle first(bars(), boxes);
        EXPECT_EQ(first.getColor(), QColor(0, 0, 255, 38));
        first.setColor(QColor(255, 0, 0, 100));
        first.setBorder(false);
        Rectangle second(bars(), boxes);
        EXPECT_EQ(second.getColor(), QColor(255, 0, 0, 100));
        EXPECT_FALSE(second.hasBorder());
    }
    {
        auto levels = std::make_shared<MarkerParameters>();
        FibonacciRetracement first(bars(), levels);
        EXPECT_EQ(first.getColor(), QColor(160, 0, 160));
        first.setColor(Qt::green);
        first.setLineWidth(3);
        FibonacciRetracement second(bars(), levels);
        EXPECT_EQ(second.getColor(), QColor(Qt::green));
        EXPECT_EQ(second.getLineWidth(), 3);
    }
}

// ----- parameters -----

TEST(UserMarkerParameters, EachKindReadsBackItsTextsTextForText)
{
    struct Case
    {
        size_t kind;
        std::vector<std::pair<std::string, std::string>> params;
    };
    const std::string blue = "4278190335"; // 0xff0000ff
    const Case cases[] = {
        {0, {{"line_width", "2"}, {"color", blue}, {"style", "style_dashes"}}},
        {1, {{"line_width", "3"}, {"color", blue}, {"style", "style_dots"}}},
        {2,
         {{"line_width", "3"},
          {"color", blue},
          {"style", "style_dots"},
          {"antialiasing", "0"},
          {"infinity_right", "1"},
          {"infinity_left", "0"}}},
        {3, {{"line_width", "4"}, {"color", "4288676000"}}},
        {4, {{"line_width", "2"}, {"color", blue}}},
        {5, {{"color", "637534463"}, {"border", "0"}}}, // blue at alpha 38
        {6,
         {{"note_text", "Kurs \"Łódź\"; 'ząb'\nżółć"},
          {"font_size", "12"},
          {"color", "2164195328"}, // red at alpha 128
          {"bold", "1"},
          {"italic", "1"},
          {"underline", "0"},
          {"border", "0"},
          {"background", "1"},
          {"multiline", "1"}}},
        {7, {{"line_width", "2"}, {"color", blue}}},
        {8, {{"direction", "1"}, {"color", "1"}}},
    };
    FixedPlot plot;
    for (const Case& c : cases) {
        SCOPED_TRACE(Kinds[c.kind].key);
        std::unique_ptr<UserMarker> marker(Kinds[c.kind].make(bars(), std::make_shared<MarkerParameters>()));
        marker->attach(&plot);
        for (const auto& param : c.params)
            marker->setParam(param.first, param.second);
        ASSERT_EQ(marker->getParamNumber(), static_cast<int>(c.params.size()));
        for (size_t i = 0; i < c.params.size(); ++i) {
            EXPECT_EQ(marker->getParamName(static_cast<int>(i)), c.params[i].first);
            EXPECT_EQ(marker->getParamValue(static_cast<int>(i)), c.params[i].second) << c.params[i].first;
        }
        EXPECT_EQ(marker->getParamName(-1), "");
        EXPECT_EQ(marker->getParamName(marker->getParamNumber()), "");
        EXPECT_EQ(marker->getParamValue(marker->getParamNumber()), "");
    }
}

TEST(UserMarkerParameters, EmptyValuesAndUnknownNamesChangeNothing)
{
    auto map = std::make_shared<MarkerParameters>();
    HorizontalLine line(bars(), map);
    line.setParam("line_width", "");
    line.setParam("radius", "7");
    EXPECT_EQ(line.getParamValue(0), "1");
    // Stored parameters are the drawing's own: the shared look stays.
    line.setParam("color", "4278190335");
    EXPECT_EQ(line.getLinePen().color(), QColor(Qt::blue));
    EXPECT_TRUE((*map)["pen"].empty());

    Note note(bars(), nullptr);
    note.setText("keep");
    note.setParam("bold", "2");
    EXPECT_TRUE(note.isBold());
    note.setParam("bold", "");
    EXPECT_TRUE(note.isBold());
    note.setParam("font_size", "-1");
    EXPECT_EQ(note.getFontSize(), QFont().pointSize()) << "a size of -1 leaves the font";
    note.setParam("note_text", "");
    EXPECT_EQ(note.getText(), "") << "the text alone takes an empty value";

    Rectangle rectangle(bars(), nullptr);
    rectangle.setParam("border", "2");
    EXPECT_FALSE(rectangle.hasBorder()) << "only \"1\" is a border";
}

// ----- rounding and bounds -----

TEST(UserMarkerGeometry, PricesToCentsTowardZeroAndBarsHalfUp)
{
    struct Case
    {
        size_t kind;
        QPointF to;
        QPointF expected;
    };
    const Case cases[] = {
        {2, {10.4, 12.3456}, {10, 12.35}}, {2, {10.5, 12.3449}, {11, 12.34}}, {2, {7.6, -1.234}, {8, -1.22}},
        {0, {41.5, 12.3456}, {42, 12.3456}}, {0, {41.49, 12.3456}, {41, 12.3456}},
        {1, {10.4, 12.3456}, {10.4, 12.35}}, {1, {10.4, 12.345}, {10.4, 12.35}},
        {6, {10.4, 12.3449}, {10.4, 12.34}}, {8, {10.4, 12.346}, {10.4, 12.35}},
        {5, {10.4, 20.126}, {10, 20.13}},    {7, {9.5, 20.004}, {10, 20.0}},
    };
    FixedPlot plot;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Kinds[c.kind].key) + " " + std::to_string(c.to.x()) + " " + std::to_string(c.to.y()));
        auto marker = drawn(Kinds[c.kind], plot, QPointF(20, 30), c.to);
        const QPointF point = marker->getCtrlPoint(marker->getCtrlPointNumber() == 1 ? 0 : 2);
        EXPECT_DOUBLE_EQ(point.x(), c.expected.x());
        EXPECT_DOUBLE_EQ(point.y(), c.expected.y());
    }
}

TEST(UserMarkerGeometry, DatesBoundTheDrag)
{
    struct Case
    {
        size_t kind;
        double x;
        double expectedX;
    };
    // The drag starts from bar 20; 55 bars lie on dates.
    const Case cases[] = {
        {2, Bound - 0.6, Bound - 1}, {2, Bound - 0.5, 20}, {2, -0.6, 0}, {2, -1.5, 20},
        {0, Bound - 0.5, 20},        {0, -1.6, 20},        {5, Bound + 3, 20},
        {1, Bound - 0.01, Bound - 0.01}, {1, Bound, 20},   {1, -0.01, 20},
        {6, Bound, 20},              {8, -0.01, 20},       {8, 0, 0},
    };
    FixedPlot plot;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Kinds[c.kind].key) + " " + std::to_string(c.x));
        auto marker = drawn(Kinds[c.kind], plot, QPointF(10, 30), QPointF(20, 40));
        const int held = marker->getCtrlPointNumber() == 1 ? 0 : 2;
        marker->selectCtrlPoint(held);
        marker->moveActiveCtrlPoint(QPointF(c.x, 44.444));
        EXPECT_DOUBLE_EQ(marker->getCtrlPoint(held).x(), c.expectedX);
        EXPECT_DOUBLE_EQ(marker->getCtrlPoint(held).y(), kindRoundsPrice(c.kind) ? 44.44 : 44.444);
    }
}


// ----- hits and picks -----

TEST(UserMarkerGeometry, HitAtTheToleranceAndMissOnePixelBeyond)
{
    struct Case
    {
        size_t kind;
        QPointF from, to;
        QPoint hit, miss;
    };
    // Trend line and ruler from bar 10 to bar 50 at price 50: pixels (40, 150) to (200, 150).
    const Case cases[] = {
        {2, {10, 50}, {50, 50}, {140, 158}, {140, 159}},
        {2, {10, 50}, {50, 50}, {208, 150}, {209, 150}}, // past the end: the distance to it
        {7, {10, 50}, {50, 50}, {32, 150}, {31, 150}},
        {3, {10, 50}, {50, 50}, {140, 142}, {140, 141}},
        {1, {10, 50}, {30, 50}, {390, 142}, {390, 141}},  // the horizontal distance does not count
        {0, {10, 50}, {30, 50}, {128, 5}, {129, 5}},     // bar 30: pixel 120
        {8, {10, 50}, {30, 50}, {112, 142}, {111, 142}}, // arrow at (120, 150): from X − 8
        {8, {10, 50}, {30, 50}, {135, 169}, {136, 169}}, // … to X + 15 and Y + 19
        {5, {10, 50}, {20, 40}, {40, 150}, {39, 150}},   // the box (40, 150) … (79, 179)
        {5, {10, 50}, {20, 40}, {79, 179}, {80, 179}},
        {5, {20, 40}, {10, 50}, {39, 149}, {38, 149}},   // drawn the other way: (39, 149) … (80, 180)
    };
    FixedPlot plot;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Kinds[c.kind].key) + " " + std::to_string(c.hit.x()) + "," + std::to_string(c.hit.y()));
        auto marker = drawn(Kinds[c.kind], plot, c.from, c.to);
        EXPECT_TRUE(marker->hitTest(c.hit));
        EXPECT_FALSE(marker->hitTest(c.miss));
    }
}

TEST(UserMarkerGeometry, ProlongedTrendLineIsHitBeyondItsEnd)
{
    FixedPlot plot;
    auto marker = drawn(Kinds[2], plot, QPointF(10, 50), QPointF(20, 50));
    auto* line = static_cast<TrendLine*>(marker.get());
    EXPECT_FALSE(line->hitTest(QPoint(300, 150)));
    line->setInfinityRight(true);
    EXPECT_TRUE(line->hitTest(QPoint(300, 150)));
    EXPECT_FALSE(line->hitTest(QPoint(10, 150)));
    line->setInfinityLeft(true);
    EXPECT_TRUE(line->hitTest(QPoint(10, 150)));
    // A press on the prolongation takes the nearest point.
    line->pickCtrlPoint(QPoint(300, 150));
    EXPECT_EQ(line->getActiveCtrlPoint(), 2);
    EXPECT_TRUE(line->isSelected());
}

// The chart asks every line about a press on maps it works out once; the answer follows the
// line's moves, its prolongations and the view.
TEST(UserMarkerGeometry, AHitOnTheChartsMapsFollowsTheLineAndTheView)
{
    FixedPlot plot;
    auto marker = drawn(Kinds[2], plot, QPointF(10, 50), QPointF(20, 50)); // (40, 150) to (80, 150)
    auto* line = static_cast<TrendLine*>(marker.get());
    auto maps = [&plot] { return std::make_pair(plot.canvasMap(QwtPlot::xBottom), plot.canvasMap(QwtPlot::yRight)); };
    auto hit = [&](const QPoint& at) {
        const auto m = maps();
        return line->hitTestInMaps(at, m.first, m.second);
    };
    EXPECT_TRUE(hit(QPoint(60, 150)));
    EXPECT_FALSE(hit(QPoint(300, 150)));
    line->setInfinityRight(true);
    EXPECT_TRUE(hit(QPoint(300, 150)));
    line->setInfinityRight(false);
    EXPECT_FALSE(hit(QPoint(300, 150)));
    // Point 2 dragged to bar 20 at price 30: the line now falls to (80, 210).
    line->selectCtrlPoint(2);
    line->moveActiveCtrlPoint(QPointF(20, 30));
    EXPECT_FALSE(hit(QPoint(78, 150)));
    EXPECT_TRUE(hit(QPoint(78, 207)));
    // Bars 0 … 50 over the same 401 pixels: bar 10 is pixel 80, bar 20 pixel 160.
    plot.setAxisScale(QwtPlot::xBottom, 0, 50);
    plot.replot();
    EXPECT_FALSE(hit(QPoint(78, 207)));
    EXPECT_TRUE(hit(QPoint(158, 209)));
    EXPECT_EQ(line->hitTest(QPoint(158, 209)), hit(QPoint(158, 209)));
}

// Lines on two charts with different views, asked in turn as two charts' presses would ask them:
// each answer follows its own chart's maps, however the other chart was asked in between.
TEST(UserMarkerGeometry, LinesOfTwoChartsAskedInTurnAnswerOnTheirOwnMaps)
{
    FixedPlot wide;
    FixedPlot narrow;
    narrow.setAxisScale(QwtPlot::xBottom, 0, 50); // 8 pixels a bar
    narrow.replot();
    // Bars 10 … 20 at price 50: pixels 40 … 80 on the wide chart, 80 … 160 on the narrow one, row 150.
    auto onWide = drawn(Kinds[2], wide, QPointF(10, 50), QPointF(20, 50));
    auto onNarrow = drawn(Kinds[2], narrow, QPointF(10, 50), QPointF(20, 50));
    auto ask = [](const UserMarker& line, const QwtPlot& plot, const QPoint& at) {
        return line.hitTestInMaps(at, plot.canvasMap(QwtPlot::xBottom), plot.canvasMap(QwtPlot::yRight));
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(ask(*onWide, wide, QPoint(60, 150)));
        EXPECT_FALSE(ask(*onNarrow, narrow, QPoint(60, 150)));
        EXPECT_FALSE(ask(*onWide, wide, QPoint(150, 150)));
        EXPECT_TRUE(ask(*onNarrow, narrow, QPoint(150, 150)));
        // The same line asked on the other chart's maps answers for those maps.
        EXPECT_TRUE(ask(*onWide, narrow, QPoint(150, 150)));
        EXPECT_FALSE(ask(*onWide, wide, QPoint(150, 150)));
    }
}

// A horizontal line from pixel (40, 150) to (120, 150) and a vertical one from (80, 240) up to
// (80, 60), asked on the chart's maps of one press, unprolonged and prolonged: on, near and off
// the line, and past its ends, where a press is measured to the nearer end unless the line goes on.
TEST(UserMarkerGeometry, TrendLinesOnAPressesMapsAlongAndPastTheirEnds)
{
    struct Case
    {
        QPointF from, to;
        bool left, right;
        QPoint press;
        bool hit;
    };
    const QPointF west(10, 50), east(30, 50), low(20, 20), high(20, 80);
    const Case cases[] = {
        {west, east, false, false, {80, 150}, true}, // on the line
        {west, east, false, false, {80, 158}, true}, // 8 below
        {west, east, false, false, {80, 141}, false}, // 9 above
        {west, east, false, false, {128, 150}, true}, // 8 past the end
        {west, east, false, false, {129, 150}, false}, // 9 past the end
        {west, east, false, false, {125, 156}, true}, // 7.8 from the end
        {west, east, false, false, {126, 156}, false}, // 8.5 from the end
        {west, east, false, false, {31, 150}, false}, // 9 before the start
        {west, east, false, true, {129, 150}, true}, // on the prolongation
        {west, east, false, true, {3000, 157}, true}, // far on, 7 below
        {west, east, false, true, {3000, 159}, false}, // far on, 9 below
        {west, east, false, true, {31, 150}, false}, // the start is not prolonged
        {west, east, true, false, {-2000, 150}, true}, // but is here
        {west, east, true, false, {129, 150}, false}, // and the end not
        {low, high, false, false, {80, 150}, true}, // on the vertical line
        {low, high, false, false, {88, 150}, true}, // 8 right of it
        {low, high, false, false, {71, 150}, false}, // 9 left of it
        {low, high, false, false, {80, 52}, true}, // 8 above its top
        {low, high, false, false, {80, 51}, false}, // 9 above its top
        {low, high, false, false, {86, 46}, false}, // 15.2 from the top
        {low, high, false, true, {80, 51}, true}, // prolonged upwards
        {low, high, false, true, {87, -900}, true}, // 7 right, far up
        {low, high, false, true, {89, -900}, false}, // 9 right, far up
        {low, high, false, true, {80, 249}, false}, // 9 below the bottom, not prolonged
        {low, high, true, false, {80, 249}, true}, // prolonged downwards
        {low, high, true, true, {75, 2000}, true}, // both ways, 5 left, far down
    };
    FixedPlot plot;
    const QwtScaleMap xMap = plot.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plot.canvasMap(QwtPlot::yRight);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x()) + "," + std::to_string(c.to.y()) + (c.left ? " left" : "")
                     + (c.right ? " right" : "") + " pressed at " + std::to_string(c.press.x()) + ","
                     + std::to_string(c.press.y()));
        auto marker = drawn(Kinds[2], plot, c.from, c.to);
        auto* line = static_cast<TrendLine*>(marker.get());
        line->setInfinityLeft(c.left);
        line->setInfinityRight(c.right);
        const CanvasMaps maps(xMap, yMap);
        EXPECT_EQ(line->hitTestInMaps(c.press, maps), c.hit);
        // Asked again on the same maps, from the pixels the line kept.
        EXPECT_EQ(line->hitTestInMaps(c.press, CanvasMaps(xMap, yMap)), c.hit);
        EXPECT_EQ(line->hitTest(c.press), c.hit);
    }
}

// A line asked on the maps of one press keeps its pixels for the next; a new tolerance, another
// interval of the same axis with a transformation, or ends far beyond the exactly computed
// pixels each take the line's own answer, not the kept one.
TEST(UserMarkerGeometry, AKeptHitTestFollowsTheToleranceATransformationAndFarPixels)
{
    FixedPlot plot;
    auto ask = [&plot](const UserMarker& line, const QPoint& at) {
        const QwtScaleMap xMap = plot.canvasMap(QwtPlot::xBottom);
        const QwtScaleMap yMap = plot.canvasMap(QwtPlot::yRight);
        return line.hitTestInMaps(at, CanvasMaps(xMap, yMap));
    };
    // Bars 10 … 30 at price 50: pixels (40, 150) to (120, 150).
    auto line = drawn(Kinds[2], plot, QPointF(10, 50), QPointF(30, 50));
    line->setTolerance(4);
    EXPECT_FALSE(ask(*line, QPoint(80, 158)));
    EXPECT_TRUE(ask(*line, QPoint(80, 154)));
    EXPECT_FALSE(ask(*line, QPoint(80, 155)));
    line->setTolerance(8);
    EXPECT_TRUE(ask(*line, QPoint(80, 158)));
    EXPECT_FALSE(ask(*line, QPoint(80, 159)));
    line->setTolerance(4);
    EXPECT_FALSE(ask(*line, QPoint(80, 158)));

    // Prices 1 … 1000, linear: 100 at pixel 300 - 99 x 300 / 999 = 270.3. Then the same interval
    // on a logarithmic axis: 100 at pixel 300 - 100 log10 100 = 100.
    auto high = drawn(Kinds[2], plot, QPointF(10, 100), QPointF(30, 100));
    ASSERT_DOUBLE_EQ(high->getCtrlPoint(0).y(), 100.0);
    plot.setAxisScale(QwtPlot::yRight, 1, 1000);
    plot.replot();
    const QwtScaleMap linear = plot.canvasMap(QwtPlot::yRight);
    EXPECT_TRUE(ask(*high, QPoint(80, 270)));
    EXPECT_FALSE(ask(*high, QPoint(80, 100)));
    plot.setAxisScaleEngine(QwtPlot::yRight, new LogScale);
    plot.setAxisScale(QwtPlot::yRight, 1, 1000);
    plot.replot();
    const QwtScaleMap logarithmic = plot.canvasMap(QwtPlot::yRight);
    ASSERT_EQ(std::vector<double>({linear.s1(), linear.s2(), linear.p1(), linear.p2()}),
              std::vector<double>({logarithmic.s1(), logarithmic.s2(), logarithmic.p1(), logarithmic.p2()}));
    EXPECT_TRUE(ask(*high, QPoint(80, 100)));
    EXPECT_FALSE(ask(*high, QPoint(80, 270)));
    EXPECT_TRUE(ask(*high, QPoint(80, 100)));
    plot.setAxisScaleEngine(QwtPlot::yRight, new QwtLinearScaleEngine);
    plot.setAxisScale(QwtPlot::yRight, 0, 100);
    plot.replot();

    // Bars 0 … 0.001 over 400 pixels: bar 10 at pixel 4,000,000, bar 30 at 12,000,000 and bar 50
    // at 20,000,000, beyond 2^24.
    auto far = drawn(Kinds[2], plot, QPointF(10, 50), QPointF(50, 50));
    plot.setAxisScale(QwtPlot::xBottom, 0, 0.001);
    plot.replot();
    EXPECT_TRUE(ask(*far, QPoint(12000000, 158)));
    EXPECT_FALSE(ask(*far, QPoint(12000000, 159)));
    EXPECT_TRUE(ask(*far, QPoint(3999992, 150)));
    EXPECT_FALSE(ask(*far, QPoint(3999991, 150)));
}

// A slanted line from pixel (40, 150) to (160, 240): 150 pixels long, so a press (dx, dy) from its
// first end lies |120 dy - 90 dx| / 150 pixels from it. The tolerance of 8 pixels holds exactly.
TEST(UserMarkerGeometry, SlantedTrendLineIsHitUpToItsToleranceExactly)
{
    FixedPlot plot;
    auto line = drawn(Kinds[2], plot, QPointF(10, 50), QPointF(40, 20));
    ASSERT_EQ(FixedPlot::px(40, 20), QPoint(160, 240));
    struct Case
    {
        QPoint press;
        bool hit;
    };
    const Case cases[] = {
        {{40, 160}, true},   // 8.0
        {{44, 163}, true},   // 8.0
        {{43, 162}, true},   // 7.8
        {{100, 195}, true},  // on the line
        {{40, 161}, false},  // 8.8
        {{41, 161}, false},  // 8.2
        {{36, 140}, false},  // beyond the first end, 10.8 from it
        {{166, 248}, false}, // beyond the second end, 10 from it
        {{164, 245}, true},  // beyond the second end, 6.4 from it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.press.x()) + "," + std::to_string(c.press.y()));
        EXPECT_EQ(line->hitTest(c.press), c.hit);
        EXPECT_EQ(line->hitTestInMaps(c.press, plot.canvasMap(QwtPlot::xBottom), plot.canvasMap(QwtPlot::yRight)),
                  c.hit);
    }
}

// Every press on a grid around lines of several slopes is a hit exactly when its squared distance
// to the segment, worked out in whole numbers, is at most 8 squared.
TEST(UserMarkerGeometry, TrendLineHitsMatchTheExactDistanceAroundSeveralSlopes)
{
    FixedPlot plot;
    const QwtScaleMap xMap = plot.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plot.canvasMap(QwtPlot::yRight);
    const std::pair<QPointF, QPointF> lines[] = {
        {{10, 50}, {40, 20}}, {{10, 50}, {13, 90}}, {{5, 10}, {50, 12}}, {{20, 60}, {22, 61}}, {{30, 80}, {32, 10}},
    };
    for (const auto& ends : lines) {
        auto line = drawn(Kinds[2], plot, ends.first, ends.second);
        const QPoint a = FixedPlot::px(ends.first.x(), ends.first.y());
        const QPoint b = FixedPlot::px(ends.second.x(), ends.second.y());
        const long long abx = b.x() - a.x(), aby = b.y() - a.y();
        int hits = 0;
        for (int x = std::min(a.x(), b.x()) - 12; x <= std::max(a.x(), b.x()) + 12; ++x) {
            for (int y = std::min(a.y(), b.y()) - 12; y <= std::max(a.y(), b.y()) + 12; ++y) {
                const long long acx = x - a.x(), acy = y - a.y(), bcx = x - b.x(), bcy = y - b.y();
                bool expected;
                if (acx * abx + acy * aby <= 0)
                    expected = acx * acx + acy * acy <= 64;
                else if (bcx * -abx + bcy * -aby <= 0)
                    expected = bcx * bcx + bcy * bcy <= 64;
                else {
                    const long long cross = abx * acy - aby * acx;
                    expected = cross * cross <= 64 * (abx * abx + aby * aby);
                }
                hits += expected ? 1 : 0;
                ASSERT_EQ(line->hitTestInMaps(QPoint(x, y), xMap, yMap), expected)
                    << a.x() << "," << a.y() << " to " << b.x() << "," << b.y() << " pressed at " << x << "," << y;
            }
        }
        EXPECT_GT(hits, 0);
    }
}

TEST(UserMarkerGeometry, PickingTakesTheNearestPointWithTiesToPointTwo)
{
    FixedPlot plot;
    struct Case
    {
        QPoint press;
        int active;
    };
    // Points at pixels x 40, 120 and 200 on row 150.
    const Case cases[] = {{{41, 150}, 0}, {{120, 152}, 1}, {{80, 150}, 2}, {{160, 150}, 2}, {{199, 150}, 2},
                          {{120, 170}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.press.x()) + "," + std::to_string(c.press.y()));
        auto marker = drawn(Kinds[2], plot, QPointF(10, 50), QPointF(50, 50));
        marker->pickCtrlPoint(c.press);
        EXPECT_EQ(marker->getActiveCtrlPoint(), c.active);
        EXPECT_EQ(marker->isSelected(), c.active >= 0);
    }

    // The horizontal line at row 150: held from 5 pixels above to 3 below; a hit further off
    // holds nothing, and the drag and the price field then move nothing.
    const std::pair<int, int> lineCases[] = {{145, 0}, {153, 0}, {154, -1}, {144, -1}};
    for (const auto& c : lineCases) {
        auto marker = drawn(Kinds[1], plot, QPointF(10, 50), QPointF(10, 50));
        marker->pickCtrlPoint(QPoint(200, c.first));
        EXPECT_EQ(marker->getActiveCtrlPoint(), c.second) << c.first;
        marker->moveActiveCtrlPoint(QPointF(10, 70));
        static_cast<HorizontalLine*>(marker.get())->setValue(80.0f);
        EXPECT_DOUBLE_EQ(marker->getCtrlPoint(0).y(), c.second == 0 ? 80.0 : 50.0);
    }

    // The rectangle takes the first point within 8 pixels: corner 0 before the centre.
    auto box = drawn(Kinds[5], plot, QPointF(10, 50), QPointF(12, 48));
    box->pickCtrlPoint(QPoint(44, 152));
    EXPECT_EQ(box->getActiveCtrlPoint(), 0);
    EXPECT_FALSE(box->isSelected());

    // The arrow is held within the tolerance of its picture's corner, 6 pixels left of its point.
    auto arrow = drawn(Kinds[8], plot, QPointF(0, 0), QPointF(30, 50));
    arrow->pickCtrlPoint(QPoint(114 - 7, 150 - 3));
    EXPECT_EQ(arrow->getActiveCtrlPoint(), 0);
    arrow->pickCtrlPoint(QPoint(114 - 9, 150 - 3));
    EXPECT_EQ(arrow->getActiveCtrlPoint(), -1);
}

TEST(UserMarkerGeometry, ValidityOfTheTwoEndedKinds)
{
    struct Case
    {
        QPointF a, b;
        bool valid;
    };
    const Case cases[] = {{{10, 5}, {11, 6}, false}, {{10, 5}, {12, 6}, true}, {{10, 5}, {10, 6}, true},
                          {{10, 5}, {10, 5}, false}, {{10.4, 12.3456}, {10.4, 12.3456}, false}};
    FixedPlot plot;
    for (size_t kind : {2u, 3u, 4u, 7u}) {
        for (const Case& c : cases) {
            auto marker = drawn(Kinds[kind], plot, c.a, c.b);
            EXPECT_EQ(marker->isValid(), c.valid) << Kinds[kind].key << " " << c.b.x() << " " << c.b.y();
        }
    }
    EXPECT_FALSE(drawn(Kinds[5], plot, QPointF(10, 5), QPointF(10, 5))->isValid());
    EXPECT_TRUE(drawn(Kinds[5], plot, QPointF(10, 5), QPointF(11, 5))->isValid());
}

TEST(UserMarkerGeometry, AWholeMoveKeepsTheSpanAndLandsOnWholeBars)
{
    FixedPlot plot;
    struct Case
    {
        size_t kind;
        QPointF to;
        double x0, x2, y0, y2;
    };
    // A box or line from (5, 40) to (9, 60): centre pixel (28, 150), bar 7 price 50. The pointer
    // 3.3 bars right (pixel 41, 13 pixels on: bar 8.25 for point 0) and 10.2 higher.
    const Case cases[] = {
        {5, {10.3, 60.2}, 8, 12, 50.33, 70.33},
        {2, {10.3, 60.2}, 8, 12, 50.33, 70.33},
        {5, {1.0, 50}, 5, 9, 40, 60},    // a corner would pass bar 0: only the price moves
        {2, {53.5, 45.0}, 5, 9, 35, 55}, // a corner would pass the last date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Kinds[c.kind].key) + " " + std::to_string(c.to.x()));
        auto marker = drawn(Kinds[c.kind], plot, QPointF(5, 40), QPointF(9, 60));
        ASSERT_DOUBLE_EQ(marker->getCtrlPoint(1).x(), 7.0);
        ASSERT_DOUBLE_EQ(marker->getCtrlPoint(1).y(), 50.0);
        marker->selectCtrlPoint(1);
        marker->moveActiveCtrlPoint(c.to);
        EXPECT_DOUBLE_EQ(marker->getCtrlPoint(0).x(), c.x0);
        EXPECT_DOUBLE_EQ(marker->getCtrlPoint(2).x(), c.x2);
        EXPECT_NEAR(marker->getCtrlPoint(0).y(), c.y0, 1e-9);
        EXPECT_NEAR(marker->getCtrlPoint(2).y(), c.y2, 1e-9);
    }
}

// ----- labels -----

class DefaultLocale
{
public:
    explicit DefaultLocale(const char* name) { QLocale::setDefault(QLocale(name)); }
    ~DefaultLocale() { QLocale::setDefault(_Before); }

private:
    QLocale _Before;
};

TEST(UserMarkerLabels, PricesInTheProgramsNumberForm)
{
    FixedPlot plot;
    struct Case
    {
        const char* locale;
        const char* line;
        const char* ruler;
    };
    const Case cases[] = {{"C", "123.46", "11.00 1.00 (10.00%)"}, {"pl_PL", "123,46", "11,00 1,00 (10.00%)"}};
    for (const Case& c : cases) {
        DefaultLocale locale(c.locale);
        auto line = drawn(Kinds[1], plot, QPointF(0, 0), QPointF(10, 123.4567));
        EXPECT_EQ(static_cast<HorizontalLine*>(line.get())->label().text(), c.line) << c.locale;
        Ruler ruler(bars());
        ruler.setCtrlPoint(0, QPointF(5, 10));
        ruler.setCtrlPoint(2, QPointF(9, 11));
        EXPECT_EQ(ruler.secondLabel(), c.ruler) << c.locale;
    }
    DefaultLocale plain("C");
    Ruler ruler(bars());
    ruler.setCtrlPoint(0, QPointF(5, 10));
    ruler.setCtrlPoint(2, QPointF(9, 11));
    EXPECT_EQ(ruler.firstLabel(), "10.00");
    EXPECT_EQ(ruler.secondLabel(), "11.00 1.00 (10.00%)");
    Ruler fromZero(bars());
    fromZero.setCtrlPoint(0, QPointF(5, 0));
    fromZero.setCtrlPoint(2, QPointF(9, 2));
    EXPECT_EQ(fromZero.secondLabel(), "2.00 2.00 (-)");

    VerticalLine vertical(bars(), nullptr);
    vertical.setCtrlPoint(0, QPointF(41.5, 7));
    EXPECT_EQ(vertical.label().text(), "2011-02-12") << "bar 42";
}

TEST(UserMarkerLabels, FibonacciLevelsFromPointTwoTowardsPointZero)
{
    DefaultLocale plain("C");
    struct Case
    {
        int level;
        double price;
        const char* text;
    };
    // From point 2 at 20.00 towards point 0 at 10.00: a move of -10.
    const Case cases[] = {{0, 20.0, "0.0% 20.00"},    {4, 13.82, "61.8% 13.82"},   {7, 10.0, "100.0% 10.00"},
                          {8, 7.28, "127.2% 7.28"},   {13, -22.36, "423.6% -22.36"}, {3, 15.0, "50.0% 15.00"}};
    for (const Case& c : cases) {
        const double price = FibonacciRetracement::levelPrice(c.level, 10.0, 20.0);
        EXPECT_NEAR(price, c.price, 1e-9) << c.level;
        EXPECT_EQ(FibonacciRetracement::levelText(c.level, price), c.text);
    }
    EXPECT_EQ(FibonacciRetracement::levelText(4, 12.35), "61.8% 12.35");
}

TEST(UserMarkerLabels, FibonacciZonesGrowByFibonacciNumbers)
{
    const int offsets[] = {0,   1,   2,   4,    7,    12,   20,   33,   54,    88,    143,
                           232, 376, 609, 986, 1596, 2583, 4180, 6764, 10945, 17710, 28656};
    const char* const labels[] = {"0",  "1",  "1",   "2",   "3",   "5",   "8",    "13",   "21",   "34",   "55",
                                  "89", "144", "233", "377", "610", "987", "1597", "2584", "4181", "6765", "10946"};
    for (int line = 0; line < FibonacciTimeZone::ZoneCount; ++line) {
        EXPECT_EQ(FibonacciTimeZone::zoneOffset(line), offsets[line]) << line;
        EXPECT_EQ(FibonacciTimeZone::zoneLabel(line), labels[line]) << line;
    }
}

// On a logarithmic price axis from 1 to 1000 (price p at pixel 300 - 100 log10 p) a retracement from
// point 0 at 10.00 to point 2 at 100.00 has its levels at 100 - 90 r: the eight up to 100 % lie on
// the axis, the six beyond it at or below zero have no pixel and are left out.
TEST(UserMarkerDrawing, RetracementLevelsBelowZeroAreLeftOutOnALogarithmicAxis)
{
    FixedPlot plot;
    plot.setAxisScaleEngine(QwtPlot::yRight, new LogScale);
    plot.setAxisScale(QwtPlot::yRight, 1, 1000);
    plot.replot();
    const QwtScaleMap xMap = plot.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plot.canvasMap(QwtPlot::yRight);
    ASSERT_NEAR(yMap.transform(10), 200.0, 1e-9);

    auto marker = drawn(Kinds[3], plot, QPointF(10, 10), QPointF(20, 100));
    ASSERT_DOUBLE_EQ(marker->getCtrlPoint(0).y(), 10.0);
    ASSERT_DOUBLE_EQ(marker->getCtrlPoint(2).y(), 100.0);
    const QImage image = painted(*marker, xMap, yMap, Qt::white);
    // The levels run from pixel 40 (bar 10) for 3 x 40 pixels, their labels at the right end;
    // column 50 crosses the lines alone.
    const std::vector<int> rows = rowsOfLevels(image);
    // 300 - 100 log10(100 - 90 r) for r = 0, 0.236, 0.382, 0.5, 0.618, 0.786, 0.886 and 1.
    EXPECT_EQ(rows, (std::vector<int>{100, 110, 118, 126, 135, 153, 169, 200}));
}

// Over a black candle body under every label, each level's label stands on a backing that lets
// nothing of the candle through: along two rows of its text, from the label's right end (the
// level's end, pixel 20 + 3 x 80 - 1, clear of the base line from pixel 20 to 100) leftwards over
// its whole backing, every pixel is the backing's white or a tint of the text's purple.
TEST(UserMarkerDrawing, RetracementLabelsStandOnABackingNoCandleShowsThrough)
{
    FixedPlot plot;
    const QwtScaleMap xMap = plot.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plot.canvasMap(QwtPlot::yRight);
    auto marker = drawn(Kinds[3], plot, QPointF(5, 20), QPointF(25, 60));
    const QImage image = painted(*marker, xMap, yMap, Qt::black);
    const std::vector<int> rows = rowsOfLevels(image);
    // Prices 60 - 40 r at 300 - 3 p: 0 % to 138.2 % lie on the canvas.
    ASSERT_EQ(rows.size(), 10u);
    const int right = 259;
    for (int level : rows) {
        for (int y : {level - 2, level - 4}) {
            SCOPED_TRACE(y);
            int x = right;
            std::vector<std::string> through;
            for (; x >= 0 && image.pixelColor(x, y) != QColor(Qt::black); --x) {
                const QColor c = image.pixelColor(x, y);
                const bool ink = c.green() < c.red() && std::abs(c.red() - c.blue()) <= 2;
                if (!ink && c != QColor(Qt::white))
                    through.push_back(std::to_string(x) + ": " + c.name().toStdString());
            }
            EXPECT_GT(right - x, 30) << "a label's backing";
            EXPECT_EQ(through, std::vector<std::string>());
        }
    }
}

// ----- clones -----

// ----- selection handles -----

// A selection handle is an 8 x 8 square centred on its point, outlined in one pixel, white inside:
// the outline runs through the pixels 4 left, right, above and below the centre, the inside is
// white from 3 pixels one way to 3 the other. The pixels are read along the row and the column 2
// pixels off the centre, clear of any line through the point itself; a side outside the picture
// is not read.
::testing::AssertionResult handleAt(const QImage& image, const QPoint& c)
{
    const QRgb white = qRgb(255, 255, 255);
    struct Probe
    {
        QPoint at;
        bool white;
    };
    const Probe probes[] = {
        {{c.x() - 3, c.y() - 2}, true},  {{c.x() - 4, c.y() - 2}, false}, {{c.x() + 3, c.y() - 2}, true},
        {{c.x() + 4, c.y() - 2}, false}, {{c.x() - 2, c.y() - 3}, true},  {{c.x() - 2, c.y() - 4}, false},
        {{c.x() - 2, c.y() + 3}, true},  {{c.x() - 2, c.y() + 4}, false},
    };
    for (const Probe& probe : probes) {
        if (!image.rect().contains(probe.at))
            continue;
        const bool isWhite = image.pixel(probe.at) == white;
        if (isWhite != probe.white)
            return ::testing::AssertionFailure() << "no handle at (" << c.x() << ", " << c.y() << "): pixel ("
                                                 << probe.at.x() << ", " << probe.at.y() << ") is "
                                                 << (isWhite ? "white" : "not white");
    }
    return ::testing::AssertionSuccess();
}

// Each kind drawn selected on the fixed plot (bar b at pixel 4b, price p at 300 - 3p, a canvas of
// 401 x 301): the handles stand where the pixel rule puts them.
TEST(UserMarkerHandles, EachKindsHandlesStandOnTheirPixels)
{
    test::InImagesFolder images;
    struct Case
    {
        size_t kind;
        QPointF from, to;
        std::vector<QPoint> handles;
    };
    // The two-ended kinds from bar 10 at 20 (40, 240) to bar 30 at 60 (120, 120): the middle
    // at the pixel midpoint (80, 180). The rectangle from (40, 150) to (80, 180), its middle
    // at (60, 165).
    const std::vector<QPoint> ends{{40, 240}, {80, 180}, {120, 120}};
    const Case cases[] = {
        // Bar 30 is pixel 120; one pixel to its left, at the top, the middle (0 + 301) / 2 and
        // two pixels above the bottom edge 301.
        {0, {10, 50}, {30, 50}, {{119, 0}, {119, 150}, {119, 299}}},
        // Price 50 is pixel 150; one pixel above it, at the left, the middle (0 + 401) / 2 and
        // three pixels before the right edge 401.
        {1, {10, 50}, {30, 50}, {{0, 149}, {200, 149}, {398, 149}}},
        {2, {10, 20}, {30, 60}, ends},
        {3, {10, 20}, {30, 60}, ends},
        {4, {10, 20}, {30, 60}, ends},
        {5, {10, 50}, {20, 40}, {{40, 150}, {60, 165}, {80, 180}}},
        // The one-point note and arrow: 6 pixels left of their point (120, 150).
        {6, {10, 50}, {30, 50}, {{114, 150}}},
        {7, {10, 20}, {30, 60}, ends},
        {8, {10, 50}, {30, 50}, {{114, 150}}},
    };
    FixedPlot plot;
    const QwtScaleMap xMap = plot.canvasMap(QwtPlot::xBottom);
    const QwtScaleMap yMap = plot.canvasMap(QwtPlot::yRight);
    for (const Case& c : cases) {
        SCOPED_TRACE(Kinds[c.kind].key);
        auto marker = drawn(Kinds[c.kind], plot, c.from, c.to);
        if (auto* note = dynamic_cast<Note*>(marker.get()))
            note->setText("Notatka");
        for (bool selected : {false, true}) {
            marker->setSelected(selected);
            const QImage image = painted(*marker, xMap, yMap, Qt::white);
            for (const QPoint& handle : c.handles) {
                if (selected)
                    EXPECT_TRUE(handleAt(image, handle));
                else
                    EXPECT_FALSE(handleAt(image, handle)) << "unselected";
            }
        }
    }
}

TEST(UserMarkerClone, ACopyHasTheSamePointsAndLookAndNoDatabaseId)
{
    FixedPlot plot;
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.key);
        auto map = std::make_shared<MarkerParameters>();
        auto marker = drawn(kind, plot, QPointF(10, 30), QPointF(20, 40), map);
        marker->setStockName("ALFA");
        marker->setStockTicker("ALF");
        marker->setStockType("shrs");
        marker->interval = -2;
        marker->setDataBaseId("17");
        marker->selectCtrlPoint(0);
        std::unique_ptr<UserMarker> copy(marker->clone());
        EXPECT_EQ(copy->getType(), marker->getType());
        EXPECT_EQ(copy->getDataBaseId(), "");
        EXPECT_TRUE(copy->isSelected());
        EXPECT_EQ(copy->getActiveCtrlPoint(), 0);
        EXPECT_EQ(copy->getStockName(), "ALFA");
        EXPECT_EQ(copy->getStockTicker(), "ALF");
        EXPECT_EQ(copy->getStockType(), "shrs");
        EXPECT_EQ(copy->interval, -2);
        EXPECT_EQ(copy->getParameters(), marker->getParameters());
        for (int i = 0; i < marker->getCtrlPointNumber(); ++i)
            EXPECT_EQ(copy->getCtrlPoint(i), marker->getCtrlPoint(i)) << i;
        for (int i = 0; i < marker->getParamNumber(); ++i)
            EXPECT_EQ(copy->getParamValue(i), marker->getParamValue(i)) << marker->getParamName(i);
        EXPECT_EQ(copy->plotItem()->z(), marker->plotItem()->z());
    }
}

TEST(UserMarkerClone, ACopiedRectangleWithoutBorderKeepsNoBorder)
{
    auto map = std::make_shared<MarkerParameters>();
    FixedPlot plot;
    auto marker = drawn(Kinds[5], plot, QPointF(10, 30), QPointF(20, 40), map);
    static_cast<Rectangle*>(marker.get())->setBorder(false);
    (*map)["border"] = true;
    marker->selectCtrlPoint(1);
    std::unique_ptr<UserMarker> copy(marker->clone());
    EXPECT_FALSE(static_cast<Rectangle*>(copy.get())->hasBorder());
}

} // namespace
