#include "IndicatorTestSupport.h"

#include "model/indicators/primitives/BuyingPressureIndicator.h"
#include "model/indicators/primitives/MidPointIndicator.h"
#include "model/indicators/primitives/NegDMIndicator.h"
#include "model/indicators/primitives/PosDMIndicator.h"
#include "model/indicators/primitives/TrueLowIndicator.h"
#include "model/indicators/primitives/TrueRangeIndicator.h"
#include "model/indicators/primitives/TypicalPriceIndicator.h"
#include "model/indicators/primitives/VolumeBoxRatioIndicator.h"

#include <cmath>
#include <limits>

using namespace Dazorez;
using namespace Dazorez::test;

TEST(PricePrimitiveTest, HandComputedBars)
{
    // open, high, low, close, volume
    auto quotes = quotations({{9, 10, 8, 9, 0}, {10, 12, 9, 11, 200000000}, {15, 15, 14, 14.5f, 1}});
    // The third bar gaps above the second close: its true low is that close.
    expectValues(*makeTrueLowIndicator(quotes), {9, 11});
    expectValues(*makeTrueRangeIndicator(quotes), {3, 4});
    expectValues(*makeTypicalPriceIndicator(quotes), {9, 32.0f / 3, 43.5f / 3}, 1e-6);
    expectValues(*makeMidPointIndicator(quotes), {9, 10.5f, 14.5f});
    expectValues(*makeBuyingPressureIndicator(quotes), {2, 3.5f});
    EXPECT_NEAR(makeVolumeBoxRatioIndicator(quotations({{1, 3, 1, 2, 200000000}}))->at(0), 1.0, 1e-9);

    for (const IndicatorPtr& fromSecondBar :
         {IndicatorPtr(makeTrueLowIndicator(quotes)), IndicatorPtr(makeTrueRangeIndicator(quotes)),
          IndicatorPtr(makePosDMIndicator(quotes)), IndicatorPtr(makeNegDMIndicator(quotes)),
          IndicatorPtr(makeBuyingPressureIndicator(quotes))})
        EXPECT_EQ(fromSecondBar->offset(), 1);
    EXPECT_EQ(makeTypicalPriceIndicator(quotes)->offset(), 0);
}

TEST(PricePrimitiveTest, TrueRangeOfAGapDown)
{
    auto quotes = quotations({{20, 21, 19, 20, 0}, {15, 15, 14, 14, 0}});
    expectValues(*makeTrueRangeIndicator(quotes), {6});
    expectValues(*makeTrueLowIndicator(quotes), {14});
}

TEST(PricePrimitiveTest, DirectionalMovement)
{
    struct Case
    {
        float high0, high1, low0, low1;
        float pos, neg;
    } cases[] = {
        {10, 12, 8, 7, 2, 0},   // up 2 beats down 1
        {10, 12, 8, 6, 0, 0},   // equal moves cancel
        {10, 11, 8, 5, 0, 3},   // down 3 beats up 1
        {10, 9, 8, 9, 0, 0},    // inside bar
    };
    for (const Case& c : cases) {
        auto quotes = quotations({{c.low0, c.high0, c.low0, c.low0, 0}, {c.low1, c.high1, c.low1, c.low1, 0}});
        expectValues(*makePosDMIndicator(quotes), {c.pos});
        expectValues(*makeNegDMIndicator(quotes), {c.neg});
    }
}

TEST(PricePrimitiveTest, VolumeBoxRatioOfABarWithoutRange)
{
    auto quotes = quotations({{5, 5, 5, 5, 5000000}, {5, 5, 5, 5, 0}});
    // Never infinity or not-a-number: a flat bar gives 0, with or without volume.
    expectValues(*makeVolumeBoxRatioIndicator(quotes), {0, 0});
}

TEST(PricePrimitiveTest, EmptyAndOneBarSeries)
{
    for (const QuotationDataPtr& quotes : {quotations({}), quotations({{1, 2, 1, 1.5f, 10}})}) {
        const int bars = quotes->size();
        EXPECT_EQ(makeTrueRangeIndicator(quotes)->size(), 0);
        EXPECT_EQ(makeTrueRangeIndicator(quotes)->offset(), 1);
        EXPECT_EQ(makeTrueLowIndicator(quotes)->size(), 0);
        EXPECT_EQ(makePosDMIndicator(quotes)->size(), 0);
        EXPECT_EQ(makeNegDMIndicator(quotes)->size(), 0);
        EXPECT_EQ(makeBuyingPressureIndicator(quotes)->size(), 0);
        EXPECT_EQ(makeTypicalPriceIndicator(quotes)->size(), bars);
        EXPECT_EQ(makeMidPointIndicator(quotes)->size(), bars);
        EXPECT_EQ(makeVolumeBoxRatioIndicator(quotes)->size(), bars);
    }
    EXPECT_EQ(makeTypicalPriceIndicator(quotations({{1, 2, 1, 1.5f, 10}}))->offset(), 0);
    EXPECT_THROW(makeTrueRangeIndicator(QuotationDataPtr()), std::logic_error);
    EXPECT_THROW(makeBuyingPressureIndicator(QuotationDataPtr()), std::logic_error);
}
