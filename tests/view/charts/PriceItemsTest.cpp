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
#include "view/charts/OHLCBackgroundItem.h"
#include "view/charts/OHLCItem.h"

#include <vector>

using namespace Dazorez;
using namespace Dazorez::Charts;
using namespace Dazorez::CandlesticksPatterns;
using namespace Dazorez::test;
using Dazorez::IndicatorSearch::QueryMatch;
using namespace Dazorez::Testing;

namespace {

class PriceItemsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The band items read the options.
        openOptionsInTemporaryFolder();
    }

    // Prices 0 … 100 on pixel rows 200 … 0: a price p lies on row 200 − 2p.
    const QwtScaleMap yMap = scaleMap(0, 100, 200, 0);
    // Bar b on column 20 (b + 1): 20 pixels between bars.
    const QwtScaleMap xMap = scaleMap(-1, 9, 0, 200);
};

// Four bars: hollow (close above open), filled, close equal to open, filled newest bar.
std::shared_ptr<QuotationData> fourBars()
{
    return quotations({{50, 70, 30, 60}, {60, 70, 30, 40}, {50, 60, 40, 50}, {55, 60, 30, 45}});
}

struct CandleCall
{
    int x;
    Qt::BrushStyle brush;
    QColor brushColour, penColour;
    bool translucent;
};

class RecordingCandles : public CandlestickItem
{
public:
    mutable std::vector<CandleCall> calls;

protected:
    void drawCandle(QPainter* painter, int x, int yO, int yH, int yL, int yC, int w, bool translucent) const override
    {
        calls.push_back({x, painter->brush().style(), painter->brush().color(), painter->pen().color(), translucent});
        CandlestickItem::drawCandle(painter, x, yO, yH, yL, yC, w, translucent);
    }
};

const QColor Grey40 = overWhite(0, 0, 0, 102 / 255.0); // black at alpha 0.4
const QColor DarkGreen(0, 128, 0);

} // namespace

TEST_F(PriceItemsTest, CandleBodiesAreHollowOnlyWhenCloseIsAboveOpen)
{
    RecordingCandles candles;
    candles.setData(QwtQuotationDataRangeWrapper(fourBars()));
    Canvas canvas;
    candles.draw(canvas.painter.get(), xMap, yMap, QRectF());
    const QImage& image = canvas.finished();

    ASSERT_EQ(candles.calls.size(), 4u);
    EXPECT_EQ(candles.calls[0].brush, Qt::NoBrush);
    EXPECT_EQ(candles.calls[1].brush, Qt::SolidPattern);
    EXPECT_EQ(candles.calls[2].brush, Qt::SolidPattern); // close equal to open is filled
    EXPECT_EQ(candles.calls[2].brushColour, QColor(Qt::black));

    // Bar 0 at column 20: body rows 80 … 100, 6 pixels (20 × 0.33) either side; wicks to 60 and 140.
    EXPECT_TRUE(pixelIs(image, 17, 90, Qt::white));
    EXPECT_TRUE(pixelIs(image, 14, 90, Qt::black));
    EXPECT_TRUE(pixelIs(image, 26, 90, Qt::black));
    EXPECT_TRUE(pixelIs(image, 27, 90, Qt::white));
    EXPECT_TRUE(pixelIs(image, 20, 61, Qt::black));
    EXPECT_TRUE(pixelIs(image, 20, 59, Qt::white));
    EXPECT_TRUE(pixelIs(image, 20, 139, Qt::black));
    // Bar 1 at column 40: filled body rows 80 … 120.
    EXPECT_TRUE(pixelIs(image, 37, 100, Qt::black));
    EXPECT_TRUE(pixelIs(image, 43, 100, Qt::black));
}

TEST_F(PriceItemsTest, SessionCandleIsTranslucentOnlyWhenTheWindowReachesIt)
{
    struct Case
    {
        double rangeMin, rangeMax;
        bool session;
        QColor lastWick;
        int lastX;
    } cases[] = {
        {0, 0, true, Grey40, 80},       // newest bar at alpha 0.4
        {0, 0, false, Qt::black, 80},   // no session quotation
        {0, 2, true, Qt::black, 60},    // the window ends before the newest bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rangeMax);
        CandlestickItem candles;
        candles.setData(QwtQuotationDataRangeWrapper(fourBars()));
        static_cast<QwtQuotationDataRangeWrapper*>(candles.data())->setRange(c.rangeMin, c.rangeMax);
        candles.setSessionQuotation(c.session);
        Canvas canvas;
        candles.draw(canvas.painter.get(), xMap, yMap, QRectF());
        const QImage& image = canvas.finished();
        // The upper wick of the last drawn bar, just below its high (60 for bars 2 and 3).
        EXPECT_TRUE(pixelIs(image, c.lastX, 82, c.lastWick));
        if (c.lastX == 80 && c.session) { // its filled body takes the alpha too
            EXPECT_TRUE(pixelIs(image, 77, 100, Grey40));
        }
        EXPECT_TRUE(pixelIs(image, 40, 70, Qt::black)); // an older bar stays opaque
    }
}

TEST_F(PriceItemsTest, OHLCSessionBarIsDrawnAtAlpha03)
{
    OHLCItem bars;
    bars.setData(QwtQuotationDataRangeWrapper(fourBars()));
    bars.setSessionQuotation(true);
    Canvas canvas;
    bars.draw(canvas.painter.get(), xMap, yMap, QRectF());
    const QImage& image = canvas.finished();
    const QColor grey30 = overWhite(0, 0, 0, 77 / 255.0);
    EXPECT_TRUE(pixelIs(image, 80, 120, grey30));
    EXPECT_TRUE(pixelIs(image, 60, 100, Qt::black));
    // Open tick to the left of bar 1 (open 60: row 80), close tick to the right (close 40: row 120).
    EXPECT_TRUE(pixelIs(image, 35, 80, Qt::black));
    EXPECT_TRUE(pixelIs(image, 45, 80, Qt::white));
    EXPECT_TRUE(pixelIs(image, 45, 120, Qt::black));
    EXPECT_TRUE(pixelIs(image, 35, 120, Qt::white));
}

TEST_F(PriceItemsTest, RibbonFillsBetweenHighsAndLowsWithATranslucentSessionSegment)
{
    OHLCBackgroundItem ribbon;
    ribbon.setColor(QColor(0, 0, 255));
    ribbon.setData(QwtQuotationDataRangeWrapper(fourBars()));
    ribbon.setSessionQuotation(true);
    Canvas canvas;
    ribbon.draw(canvas.painter.get(), xMap, yMap, QRectF());
    const QImage& image = canvas.finished();
    EXPECT_TRUE(pixelIs(image, 30, 100, QColor(0, 0, 255)));
    EXPECT_TRUE(pixelIs(image, 30, 50, Qt::white)); // above the highs
    EXPECT_TRUE(pixelIs(image, 70, 110, overWhite(0, 0, 255, 179 / 255.0)));
}

TEST_F(PriceItemsTest, CloudTakesTheColourOfTheUpperSpanAndFadesItsSessionSegment)
{
    IchimokuCloudItem cloud;
    cloud.setColor(QColor(255, 0, 0));
    cloud.setColor2(QColor(0, 0, 255, 200));
    // The first span above the second over the first segment, below it over the last.
    cloud.setData(QwtDoubleDataRangeWrapper(series({60, 60, 40, 40}), series({40, 40, 60, 60})));
    cloud.setSessionQuotation(true);
    Canvas canvas;
    cloud.draw(canvas.painter.get(), xMap, yMap, QRectF());
    const QImage& image = canvas.finished();
    EXPECT_TRUE(pixelIs(image, 30, 100, QColor(255, 0, 0)));
    EXPECT_TRUE(pixelIs(image, 30, 60, Qt::white));
    // The newest segment: the second colour's alpha 200 times 0.7.
    EXPECT_TRUE(pixelIs(image, 70, 100, overWhite(0, 0, 255, 140 / 255.0)));

    cloud.setSessionQuotation(false);
    Canvas opaque;
    cloud.draw(opaque.painter.get(), xMap, yMap, QRectF());
    EXPECT_TRUE(pixelIs(opaque.finished(), 70, 100, overWhite(0, 0, 255, 200 / 255.0)));
}

TEST_F(PriceItemsTest, TwoBarPatternColoursBothCandlesAndPutsOneArrowOverThem)
{
    std::vector<Bar> bars(50, Bar{50, 55, 45, 50});
    bars[40] = {60, 70, 50, 55};
    bars[41] = {52, 75, 50, 65}; // the higher high: row 50
    bars[45] = {50, 55, 45, 48};
    const auto data = quotations(bars);
    auto matches = std::make_shared<MatchResult>();
    matches->add(QueryMatch{40, 42, std::make_shared<FixedPattern>(2, Pattern::Bullish)});
    matches->add(QueryMatch{45, 46, std::make_shared<FixedPattern>(1, Pattern::Bearish)});
    const QwtScaleMap tenPixels = scaleMap(30, 50, 0, 200); // bar 40 on column 100

    CandlestickItem candles;
    candles.setData(QwtQuotationDataRangeWrapper(data));
    static_cast<QwtQuotationDataRangeWrapper*>(candles.data())->setRange(30, 49);
    candles.setMatchResult(matches);
    Canvas canvas;
    candles.draw(canvas.painter.get(), tenPixels, yMap, QRectF());
    const QImage& image = canvas.finished();

    EXPECT_TRUE(pixelIs(image, 100, 65, DarkGreen)); // upper wick of bar 40
    EXPECT_TRUE(pixelIs(image, 110, 60, DarkGreen)); // upper wick of bar 41
    EXPECT_TRUE(pixelIs(image, 90, 92, Qt::black));  // bar 39, no pattern
    // One arrow at column 105, its tip 12 pixels (c = 3) above row 50.
    EXPECT_TRUE(pixelIs(image, 105, 38, DarkGreen));
    EXPECT_TRUE(pixelIs(image, 105, 44, DarkGreen));
    EXPECT_TRUE(pixelIs(image, 105, 37, Qt::white));
    EXPECT_TRUE(pixelIs(image, 102, 41, DarkGreen)); // left barb from (102, 41)
    EXPECT_TRUE(pixelIs(image, 100, 48, Qt::white)); // nothing over bar 40 itself
    EXPECT_TRUE(pixelIs(image, 110, 48, Qt::white));
    // A one-bar bearish pattern on bar 45: red, the arrow below its low (row 110), tip at row 122.
    EXPECT_TRUE(pixelIs(image, 150, 108, QColor(255, 0, 0)));
    EXPECT_TRUE(pixelIs(image, 150, 122, QColor(255, 0, 0)));
    EXPECT_TRUE(pixelIs(image, 150, 123, Qt::white));

    // A window that starts inside the pattern colours its visible candle but draws no arrow.
    static_cast<QwtQuotationDataRangeWrapper*>(candles.data())->setRange(41, 49);
    Canvas clipped;
    candles.draw(clipped.painter.get(), tenPixels, yMap, QRectF());
    const QImage& clippedImage = clipped.finished();
    EXPECT_TRUE(pixelIs(clippedImage, 110, 60, DarkGreen));
    for (int y = 30; y < 50; ++y)
        EXPECT_TRUE(pixelIs(clippedImage, 105, y, Qt::white)) << y;
}

namespace {

class RecordingHistogram : public HistogramItem
{
public:
    mutable std::vector<std::pair<QRect, bool>> bars;

protected:
    void drawBar(QPainter* painter, const QRect& rect, bool translucent) const override
    {
        bars.emplace_back(rect, translucent);
        HistogramItem::drawBar(painter, rect, translucent);
    }
};

} // namespace

TEST_F(PriceItemsTest, TouchingHistogramBarsOnOneSideStayAPixelApartCentred)
{
    // 3.5 pixels per bar from column 7: bars 0 … 3 on columns 7, 11, 14 and 18 (10.5 and 17.5
    // round up), a spacing of 4 and so a reach of one pixel each side. Bars 1 and 2 would touch
    // (columns 10 … 12 and 13 … 15); values −10 … 10 on rows 200 … 0, the base line on row 100.
    struct Case
    {
        std::vector<float> values;
        QRect bar1;
    };
    const Case cases[] = {
        // Bar 2 on bar 1's side of the base line: bar 1 narrows to its own column.
        {{5, 7, 6, 4}, QRect(QPoint(11, 100), QPoint(11, 29))},
        // Bar 2 on the other side: bar 1 keeps its width.
        {{5, 7, -6, 4}, QRect(QPoint(10, 100), QPoint(12, 29))},
    };
    for (const Case& c : cases) {
        RecordingHistogram histogram;
        histogram.setColor(Qt::blue);
        histogram.setData(QwtDataRangeWrapper(series(c.values)));
        Canvas canvas;
        histogram.draw(canvas.painter.get(), scaleMap(-2, 8, 0, 35), scaleMap(-10, 10, 200, 0), QRectF());
        ASSERT_EQ(histogram.bars.size(), 4u);
        // Bar 0 is two columns clear of bar 1; bars 2 and 3, the last two, are never compared.
        EXPECT_EQ(histogram.bars[0].first, QRect(QPoint(6, 100), QPoint(8, 49))) << c.values[2];
        EXPECT_EQ(histogram.bars[1].first, c.bar1) << c.values[2];
        EXPECT_EQ(histogram.bars[2].first.left(), 13) << c.values[2];
        EXPECT_EQ(histogram.bars[2].first.right(), 15) << c.values[2];
        EXPECT_EQ(histogram.bars[3].first.left(), 17) << c.values[2];
        EXPECT_EQ(histogram.bars[3].first.right(), 19) << c.values[2];
    }
}

TEST_F(PriceItemsTest, HistogramBarsStandOnTheBaseLine)
{
    HistogramItem histogram;
    histogram.setColor(Qt::blue);
    histogram.setData(QwtDataRangeWrapper(series({0, 40, -20, 30})));
    histogram.setSessionQuotation(true);
    Canvas canvas;
    histogram.draw(canvas.painter.get(), xMap, yMap, QRectF());
    const QImage& image = canvas.finished();
    // Bar 0 lies on the base line: height 0, nothing drawn in its column.
    for (int y = 0; y < 200; ++y)
        ASSERT_TRUE(pixelIs(image, 17, y, Qt::white)) << y;
    // Bar 1 (40, row 120) centred on column 40: columns 35 … 45 (20 × 0.25 each side), rows
    // 119 … 200.
    EXPECT_TRUE(pixelIs(image, 34, 160, Qt::white));
    EXPECT_TRUE(pixelIs(image, 35, 160, Qt::blue));
    EXPECT_TRUE(pixelIs(image, 45, 119, Qt::blue));
    EXPECT_TRUE(pixelIs(image, 46, 160, Qt::white));
    EXPECT_TRUE(pixelIs(image, 40, 118, Qt::white));
    // The newest bar (30, row 140) at alpha 0.4.
    EXPECT_TRUE(pixelIs(image, 80, 160, overWhite(0, 0, 255, 102 / 255.0)));
}

TEST_F(PriceItemsTest, BoundingRectanglesReachTheBaseLine)
{
    CandlestickItem candles;
    EXPECT_EQ(candles.boundingRect(), QRectF(0, 0, 0, 0));
    candles.setData(QwtQuotationDataRangeWrapper(QuotationData::createEmpty()));
    EXPECT_EQ(candles.boundingRect(), QRectF(1, 1, -2, -2));
    candles.setData(QwtQuotationDataRangeWrapper(fourBars()));
    EXPECT_EQ(candles.boundingRect(), QRectF(0, 0, 3, 70)); // lows from 30 widened down to 0

    HistogramItem histogram;
    EXPECT_EQ(histogram.boundingRect(), QRectF(0, 0, 0, 0));
    histogram.setData(QwtDataRangeWrapper(series({-5, -2, -4}, 3)));
    EXPECT_EQ(histogram.boundingRect(), QRectF(3, -5, 2, 5)); // stretched up to 0
    EXPECT_EQ(histogram.rtti(), QwtPlotItem::Rtti_PlotHistogram);

    IchimokuCloudItem cloud;
    cloud.setData(QwtDoubleDataRangeWrapper(series({-8, -6, -1}), series({-3, -2, -4})));
    EXPECT_EQ(cloud.boundingRect(), QRectF(0, -8, 2, 8));
    EXPECT_EQ(cloud.rtti(), QwtPlotItem::Rtti_PlotUserItem);
}
