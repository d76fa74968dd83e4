#include "ChartPainting.h"
#include "ChartTestData.h"

#include "view/charts/LogScale.h"
#include "view/charts/PercentageScale.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/PriceScaleDraw.h"
#include "view/charts/TimeScaleDraw.h"
#include "view/charts/ValueScaleEngine.h"

#include <qwt_picker_machine.h>
#include <qwt_plot.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>
#include <qwt_text.h>
#include <qwt_transform.h>

#include <QFontMetrics>
#include <QLocale>

#include <cmath>
#include <memory>

using namespace Dazorez;
using namespace Dazorez::Charts;
using namespace Dazorez::test;

namespace {

QList<double> majorTicks(const QwtScaleDiv& div)
{
    return div.ticks(QwtScaleDiv::MajorTick);
}

} // namespace

TEST(LogScaleTest, AutoScaleStepsInPriceBelowADecadeStep)
{
    const struct
    {
        double x1, x2, lower, upper, step;
    } cases[] = {
        // Interval widened by 10^0.03 at each end. A decade step of 0.05 over less than a
        // decade: divideInterval(39.06, 8) = 5.
        {50, 80, 46.662715, 85.721544, 5},
        // A decade step of 0.5 over more than a decade: 42.39 / 8 + 0.5 truncated.
        {0.5, 40, 0.46662715, 42.860772, 5},
        // 0.205 / 8 + 0.5 truncated: 0, the linear engine then picks its own step.
        {0.01, 0.2, 0.0093325430, 0.21430386, 0},
        {80, 50, 46.662715, 85.721544, 5}, // reversed bounds
    };
    for (const auto& c : cases) {
        LogScale scale;
        scale.setAttribute(QwtScaleEngine::Floating);
        scale.setMargins(0.03, 0.03);
        double x1 = c.x1, x2 = c.x2, step = 123;
        scale.autoScale(8, x1, x2, step);
        EXPECT_NEAR(x1, c.lower, c.lower * 1e-6) << c.x1;
        EXPECT_NEAR(x2, c.upper, c.upper * 1e-6) << c.x1;
        EXPECT_EQ(step, c.step) << c.x1;
    }
}

TEST(LogScaleTest, BoundsStayInsideTheLibraryRangeAndACollapsedRangeIsWidened)
{
    LogScale scale;
    scale.setAttribute(QwtScaleEngine::Floating);
    double x1 = 1e-120, x2 = 1e120, step = 0;
    scale.autoScale(8, x1, x2, step);
    EXPECT_EQ(x1, 1e-100);
    EXPECT_EQ(x2, 1e100);
    EXPECT_EQ(step, 50.0); // 200 decades in 8 steps: 25, rounded up to 1, 2 or 5 times a power of 10

    x1 = x2 = 50;
    scale.autoScale(8, x1, x2, step);
    EXPECT_EQ(x1, 25.0);
    EXPECT_EQ(x2, 75.0);

    EXPECT_TRUE(scale.divideScale(50, 50, 8, 0).isEmpty());
    EXPECT_TRUE(scale.divideScale(-5, -1, 8, 0).isEmpty());
    std::unique_ptr<QwtTransform> transform(scale.transformation());
    EXPECT_NE(dynamic_cast<QwtLogTransform*>(transform.get()), nullptr);
}

TEST(LogScaleTest, DivideScaleIgnoresTheStepAndTakesItsOwn)
{
    const struct
    {
        double margin, x1, x2;
        QList<double> major;
    } cases[] = {
        // 50 … 80 in 8 steps: 3.75, rounded to 5.
        {0, 50, 80, {50, 55, 60, 65, 70, 75, 80}},
        // The step comes from autoScale of the given bounds, margins included: 43.55 … 91.85,
        // 48.3 / 8 rounded to 10.
        {0.03, 46.66, 85.72, {50, 60, 70, 80}},
    };
    for (const auto& c : cases) {
        LogScale scale;
        scale.setAttribute(QwtScaleEngine::Floating);
        scale.setMargins(c.margin, c.margin);
        for (double step : {0.0, 1.0, 123.0})
            EXPECT_EQ(majorTicks(scale.divideScale(c.x1, c.x2, 8, 0, step)), c.major) << c.x1 << " " << step;
    }
}

// Over many decades (a portfolio worth of 10,000 that fell to nothing) the ticks stand on powers
// of ten, a handful of labels, not one tick per unit of price piled up at the top of the axis.
TEST(LogScaleTest, ManyDecadesTickOnPowersOfTen)
{
    LogScale scale;
    scale.setAttribute(QwtScaleEngine::Floating);
    scale.setMargins(0.03, 0.03);
    const QList<double> ticks = majorTicks(scale.divideScale(0.01, 10000, 8, 1));
    const QList<double> expected{0.01, 0.1, 1, 10, 100, 1000, 10000};
    ASSERT_EQ(ticks.size(), expected.size());
    for (int i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], expected[i], expected[i] * 1e-9) << i;
}

// A value at or below zero has no place on the axis: it maps below the lowest bound, never to an
// undefined pixel.
TEST(LogScaleTest, AValueAtOrBelowZeroMapsBelowTheAxis)
{
    LogScale scale;
    std::unique_ptr<QwtTransform> transform(scale.transformation());
    const double lowest = transform->transform(LogScale::LowerBound);
    for (double value : {0.0, -5.0, -1e9}) {
        EXPECT_TRUE(std::isfinite(transform->transform(value))) << value;
        EXPECT_EQ(transform->transform(value), lowest) << value;
    }
    EXPECT_DOUBLE_EQ(transform->transform(100.0), std::log(100.0));
}

TEST(PercentageScaleTest, DivideScaleTicks)
{
    const struct
    {
        const char* name;
        double x1, x2;
        int majorSteps, minorSteps;
        double step;
        QList<double> major, medium, minor;
    } cases[] = {
        {"majors of 20, four minor steps", 0, 100, 5, 4, 0,
         {0, 20, 40, 60, 80, 100},
         {10, 30, 50, 70, 90},
         {5, 15, 25, 35, 45, 55, 65, 75, 85, 95}},
        {"ends aligned to the step, then stripped", 1, 99, 5, 0, 20, {20, 40, 60, 80}, {}, {}},
        {"minor steps that do not fit give one tick halfway", 0, 50, 2, 2, 25, {0, 25, 50}, {12.5, 37.5}, {}},
        {"a negative step counts as its size", 0, 40, 2, 0, -20, {0, 20, 40}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QwtScaleDiv div = PercentageScale().divideScale(c.x1, c.x2, c.majorSteps, c.minorSteps, c.step);
        EXPECT_EQ(div.lowerBound(), c.x1);
        EXPECT_EQ(div.upperBound(), c.x2);
        EXPECT_EQ(majorTicks(div), c.major);
        EXPECT_EQ(div.ticks(QwtScaleDiv::MediumTick), c.medium);
        EXPECT_EQ(div.ticks(QwtScaleDiv::MinorTick), c.minor);
    }
}

TEST(PercentageScaleTest, TickNearZeroIsExactlyZeroAndReversedBoundsInvert)
{
    const QList<double> ticks = majorTicks(PercentageScale().divideScale(-0.3, 0.3, 6, 0, 0.1));
    ASSERT_EQ(ticks.size(), 7);
    EXPECT_EQ(ticks[3], 0.0);
    EXPECT_FALSE(std::signbit(ticks[3]));
    EXPECT_NEAR(ticks[1], -0.2, 1e-12);

    const QwtScaleDiv inverted = PercentageScale().divideScale(100, 0, 5, 0, 0);
    EXPECT_EQ(inverted.lowerBound(), 100.0);
    EXPECT_EQ(inverted.upperBound(), 0.0);
    EXPECT_EQ(majorTicks(inverted), (QList<double>{100, 80, 60, 40, 20, 0}));
    EXPECT_TRUE(PercentageScale().divideScale(5, 5, 5, 0, 0).isEmpty());
}

TEST(PercentageScaleTest, AutoScaleAddsAbsoluteMarginsAndAlignsUnlessFloating)
{
    const struct
    {
        bool floating, inverted;
        double lower, upper, step;
    } cases[] = {
        {false, false, 0, 100, 20}, // 2 … 98 in steps of 20, aligned outwards
        {true, false, 2, 98, 20},
        {false, true, 100, 0, -20},
    };
    for (const auto& c : cases) {
        PercentageScale scale;
        scale.setMargins(1, 1);
        scale.setAttribute(QwtScaleEngine::Floating, c.floating);
        scale.setAttribute(QwtScaleEngine::Inverted, c.inverted);
        double x1 = 3, x2 = 97, step = 0;
        scale.autoScale(5, x1, x2, step);
        EXPECT_EQ(x1, c.lower);
        EXPECT_EQ(x2, c.upper);
        EXPECT_EQ(step, c.step);
    }
}

TEST(PriceScaleDrawTest, LabelsNumbersAndPercentages)
{
    const struct
    {
        bool percentage;
        int precision;
        double base, value;
        const char* text;
    } cases[] = {
        // In the program's Polish form: a decimal comma.
        {false, 2, 1, 12.5, "12,50"},
        {false, 3, 1, 0.25, "0,250"},
        {true, 2, 10, 10, "0,00%"},
        {true, 2, 10, 9.9996, "0,00%"}, // −0.004 %: zero, not "−0,00"
        {true, 2, 10, 12, "20,00%"},
        {true, 2, 10, 8, "-20,00%"},
        {true, 1, 10, 9.996, "0,0%"}, // −0.04 % rounds to nothing at one decimal
        {true, 1, 10, 9.99, "-0,1%"},
        {true, 2, 0, 12, ""},           // no base to compare with
        {false, 2, 1, 2147483647, ""}, // the parked cursor
        {true, 2, 10, 2147483647, ""},
    };
    for (const auto& c : cases) {
        PriceScaleDraw draw(c.precision);
        draw.setPercentageMode(c.percentage);
        draw.setBaseValue(c.base);
        EXPECT_EQ(draw.label(c.value).text(), QString(c.text)) << c.value;
    }
}

namespace {

// Five bars from 2011-01-01 (a Saturday) and two weekdays past them.
std::shared_ptr<QuotationData> weekOfBars()
{
    auto data = flatQuotations(5);
    data->extendDates(2, QuotationData::Daily);
    return data;
}

} // namespace

TEST(TimeScaleDrawTest, LabelIsTheDateOfTheBar)
{
    TimeScaleDraw draw;
    EXPECT_TRUE(draw.label(0).text().isEmpty()); // no series
    draw.setQuotationData(weekOfBars());
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {-0.5, ""}, {0, "2011-01-01"}, {3.7, "2011-01-04"}, {5, "2011-01-06"}, {6, "2011-01-07"}, {7, ""}, {40, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(draw.label(c.value).text(), QString(c.text)) << c.value;
    draw.setQuotationData(QuotationData::createEmpty());
    EXPECT_TRUE(draw.label(0).text().isEmpty());
}

namespace {

// A bottom axis 400 columns wide over the week of bars (every date has the same text width: ten
// digits and hyphens), boxing the marker's bar.
void placeTimeAxis(TimeScaleDraw& draw, QwtPlotMarker* marker)
{
    draw.setQuotationData(weekOfBars());
    draw.setMarker(marker);
    draw.setAlignment(QwtScaleDraw::BottomScale);
    draw.move(0, 0);
    draw.setLength(399);
    draw.setScaleDiv(QwtScaleDiv(0, 6));
}

// A right axis 201 rows high over the values 0 … 100, boxing the marker's value.
void placeValueAxis(PriceScaleDraw& draw, QwtPlotMarker* marker)
{
    draw.setMarker(marker);
    draw.setAlignment(QwtScaleDraw::RightScale);
    draw.move(0, 0);
    draw.setLength(200);
    draw.setScaleDiv(QwtScaleDiv(0, 100));
}

// The axis drawn on white in the given font.
QImage drawnAxis(const QwtScaleDraw& draw, int width, int height, const QFont& font = QFont())
{
    Canvas canvas(width, height);
    canvas.painter->setFont(font);
    draw.draw(canvas.painter.get(), QPalette());
    return canvas.finished();
}

// ----- the value axis of a pane below the prices -----

TEST(ValueScaleEngine, PicksRoundStepsThatLeaveTwoReadableLabels)
{
    struct Case
    {
        const char* title;
        double lo, hi;
        int length, labelHeight, decimals, coveredTop;
        QList<double> majors;
    };
    // Label height 15: a comfortable step is 22.5 pixels, a touching one 16.
    const Case cases[] = {
        // 100 * 22.5 / 60 = 37.5 -> 50.
        {"0 to 100 in 60 pixels", 0, 100, 60, 15, 0, 0, {0, 50, 100}},
        // 3.5 * 22.5 / 60 = 1.31 -> 2 leaves only 16; 3.5 * 16 / 60 = 0.93 -> 1.
        {"a narrow span in 60 pixels", 14.3, 17.8, 60, 15, 1, 0, {15, 16, 17}},
        // 22.5 / 300 * 100 = 7.5, but at most five steps: 20.
        {"a tall pane keeps to five steps", 0, 100, 300, 15, 0, 0, {0, 20, 40, 60, 80, 100}},
        // 6.4 * 22.5 / 60 = 2.4: 2.5 where a decimal shows it, 5 where none does.
        {"a quarter step with a decimal", 0, 6.4, 60, 15, 1, 0, {0, 2.5, 5}},
        {"no quarter step without decimals", 0, 6.4, 60, 15, 0, 0, {0, 5}},
        // 46000 * 22.5 / 70 = 14786 -> 20000.
        {"large values", 12000, 58000, 70, 15, 0, 0, {20000, 40000}},
        // 70 * 22.5 / 60 = 26.25 -> 50: 0 and 50, 17 pixels from the top.
        {"two labels in the open", 0, 70, 60, 15, 0, 0, {0, 50}},
        // With the top 20 pixels covered, 50 is no label: 70 * 16 / 60 = 18.7 -> 20, of which 0
        // and 20 (43 pixels from the top) stand clear.
        {"the top covered", 0, 70, 60, 15, 0, 20, {0, 20, 40, 60}},
        // Volumes of 20000 to 900000 in 50 pixels: 880000 * 22.5 / 50 = 396000 -> 500000 and
        // 880000 * 16 / 50 = 281600 -> 500000 give one label; 300000 gives two below the top one.
        {"a third when nothing rounder leaves two", 20000, 900000, 50, 15, 0, 0, {300000, 600000, 900000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ValueScaleEngine engine;
        engine.setRoom(c.length, c.labelHeight, c.coveredTop);
        engine.setDecimals(c.decimals);
        const QwtScaleDiv div = engine.divideScale(c.lo, c.hi, 5, 1);
        EXPECT_EQ(div.lowerBound(), c.lo);
        EXPECT_EQ(div.upperBound(), c.hi);
        const QList<double> majors = div.ticks(QwtScaleDiv::MajorTick);
        ASSERT_EQ(majors.size(), c.majors.size());
        for (int i = 0; i < majors.size(); ++i)
            EXPECT_NEAR(majors[i], c.majors[i], 1e-9) << i;
    }
}

TEST(ValueScaleEngine, TooLowForTwoLabelsItKeepsThemApartAndWithoutRoomItDividesAsTheLinearEngine)
{
    ValueScaleEngine low;
    // 10 pixels: 100 * 22.5 / 10 = 225 -> 500, of which only 0 lies in the span.
    low.setRoom(10, 15);
    EXPECT_EQ(low.divideScale(0, 100, 5, 1).ticks(QwtScaleDiv::MajorTick), QList<double>{0});

    ValueScaleEngine unknown;
    QwtLinearScaleEngine linear;
    EXPECT_EQ(unknown.divideScale(0, 100, 5, 1).ticks(QwtScaleDiv::MajorTick),
              linear.divideScale(0, 100, 5, 1).ticks(QwtScaleDiv::MajorTick));
}

} // namespace

TEST(TimeScaleDrawTest, CursorBoxStaysInsideTheAxis)
{
    const int textWidth = QFontMetrics(QFont()).horizontalAdvance("2011-01-01");
    const int textHeight = QFontMetrics(QFont()).height();
    const int boxWidth = textWidth + 25;
    const struct
    {
        double bar;
        bool labels;
        QRect box;
    } cases[] = {
        // The axis spans the columns 0 … 399: the last bar on column 399, the first on 0.
        {6, true, QRect(QPoint(392 - boxWidth + 1, 10), QPoint(392, textHeight + 14))}, // 7 px inside the right edge
        {0, true, QRect(QPoint(1, 10), QPoint(boxWidth, textHeight + 14))},             // b at least 9
        {3, true, QRect(QPoint(200 - textWidth / 2 - 13, 10), QPoint(200 - textWidth / 2 - 14 + boxWidth, textHeight + 14))},
        {3, false, QRect()},          // an axis without labels shows no box
        {2147483647, true, QRect()}, // the parked cursor
    };
    QwtPlotMarker marker;
    marker.setLinePen(QPen(Qt::red, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bar);
        TimeScaleDraw draw;
        placeTimeAxis(draw, &marker);
        draw.enableComponent(QwtAbstractScaleDraw::Labels, c.labels);
        marker.setValue(c.bar, 0);
        EXPECT_EQ(redArea(drawnAxis(draw, 400, 60)), c.box);
    }
}

TEST(TimeScaleDrawTest, BorderHintIsTheSameWithOrWithoutLabels)
{
    TimeScaleDraw draw;
    draw.setQuotationData(weekOfBars());
    draw.setAlignment(QwtScaleDraw::BottomScale);
    draw.setLength(399);
    QList<double> ticks[QwtScaleDiv::NTickTypes];
    ticks[QwtScaleDiv::MajorTick] = {0, 3, 6};
    draw.setScaleDiv(QwtScaleDiv(0, 6, ticks));
    int libraryStart = 0, libraryEnd = 0;
    draw.QwtScaleDraw::getBorderDistHint(QFont(), libraryStart, libraryEnd);
    ASSERT_GT(libraryStart, 0); // half a date sticks out on either side
    ASSERT_GT(libraryEnd, 0);
    for (bool labels : {true, false}) {
        draw.enableComponent(QwtAbstractScaleDraw::Labels, labels);
        int start = -1, end = -1;
        draw.getBorderDistHint(QFont(), start, end);
        EXPECT_EQ(start, libraryStart) << labels;
        EXPECT_EQ(end, libraryEnd) << labels;
    }
}

TEST(PriceScaleDrawTest, CursorBoxFollowsTheValueAndStaysOnTheAxis)
{
    const int h = QFontMetrics(QFont()).height();
    const struct
    {
        double value;
        QRect box;
    } cases[] = {
        // Values 0 … 100 on the rows 200 … 0 of an axis 80 pixels wide and 201 high.
        {50, QRect(QPoint(6, 100 - h / 2 - 2), QPoint(78, 100 - h / 2 + h))},
        {0, QRect(QPoint(6, 200 - h - 3), QPoint(78, 199))}, // pushed up off the bottom edge
        {-10, QRect()},                                      // below the axis
        {2147483647, QRect()},
    };
    QwtPlotMarker marker;
    marker.setLinePen(QPen(Qt::red, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        PriceScaleDraw draw(2);
        placeValueAxis(draw, &marker);
        marker.setValue(0, c.value);
        EXPECT_EQ(redArea(drawnAxis(draw, 80, 201)), c.box);
    }
}

// Whether everything red in the image lies on or inside one rectangle outline: its four sides
// are whole lines of red, so no text stands out of the box.
bool redStaysInItsOutline(const QImage& image)
{
    const QRect area = redArea(image);
    if (area.width() < 3 || area.height() < 3)
        return false;
    auto red = [&image](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 180 && c.green() < 60 && c.blue() < 60;
    };
    for (int x = area.left(); x <= area.right(); ++x) {
        if (!red(x, area.top()) || !red(x, area.bottom()))
            return false;
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (!red(area.left(), y) || !red(area.right(), y))
            return false;
    }
    return true;
}

// An axis whose font is larger than the default one (as the charts' axes are) keeps the cursor's
// date and value inside their boxes.
TEST(ScaleDrawCursorBox, TheTextStaysInsideTheBoxInALargerAxisFont)
{
    QFont large;
    large.setPixelSize(QFontMetrics(QFont()).height() + 8);
    QwtPlotMarker marker;
    marker.setLinePen(QPen(Qt::red, 1));
    TimeScaleDraw time;
    placeTimeAxis(time, &marker);
    marker.setValue(3, 0);
    EXPECT_TRUE(redStaysInItsOutline(drawnAxis(time, 400, 80, large))) << "time axis";

    PriceScaleDraw value(2);
    placeValueAxis(value, &marker);
    marker.setValue(0, 50);
    EXPECT_TRUE(redStaysInItsOutline(drawnAxis(value, 160, 201, large))) << "value axis";
}

TEST(PlotPickerTest, TrackerShowsNoTextAndAClickPicksAPoint)
{
    QwtPlot plot;
    PlotPicker picker(QwtPlot::xBottom, QwtPlot::yRight, QwtPicker::NoRubberBand, QwtPicker::AlwaysOn, plot.canvas());
    const QwtPicker& base = picker;
    for (const QPoint& point : {QPoint(0, 0), QPoint(15, 40), QPoint(-3, 900)})
        EXPECT_TRUE(base.trackerText(point).isEmpty());
    EXPECT_NE(dynamic_cast<const QwtPickerClickPointMachine*>(base.stateMachine()), nullptr);
}
