#include "ChartTestData.h"
#include "support/ContractViolation.h"

#include "model/gui/QwtDataRangeWrapper.h"
#include "model/gui/QwtDoubleDataRangeWrapper.h"
#include "model/gui/QwtQuotationDataRangeWrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Dazorez;
using namespace Dazorez::Charts;
using namespace Dazorez::test;

namespace {

struct QuotationWindowCase
{
    double rangeMin, rangeMax;
    size_t size;
    double firstX, lastX, rangeMax_;
};

// 100 bars whose close is 1000 + the bar number, so each point shows which bar it read.
std::shared_ptr<QuotationData> numberedBars(int count)
{
    std::vector<Bar> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back(Bar{1.0f, 2000.0f, 0.5f, 1000.0f + i});
    return quotations(bars);
}

} // namespace

TEST(QwtQuotationDataRangeWrapperTest, WindowSelectsTheVisibleBars)
{
    const auto data = numberedBars(100);
    const QuotationWindowCase cases[] = {
        {0, 0, 100, 0, 99, 99},  // no window: the whole series, not its first bar
        {10, 19, 10, 10, 19, 19},
        {95, 120, 5, 95, 99, 99},
        {100, 120, 0, -1, -1, 99}, // past the last bar
        {7, 7, 0, -1, -1, 6},      // one bar yields no point
    };
    for (const QuotationWindowCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.rangeMin) + "…" + std::to_string(c.rangeMax));
        QwtQuotationDataRangeWrapper wrapper(data);
        wrapper.setRange(c.rangeMin, c.rangeMax);
        ASSERT_EQ(wrapper.size(), c.size);
        EXPECT_EQ(wrapper.getRangeMin(), c.rangeMin);
        EXPECT_EQ(wrapper.getRangeMax(), c.rangeMax_);
        EXPECT_EQ(wrapper.dataSize(), 100);
        if (c.size == 0)
            continue;
        EXPECT_EQ(wrapper.x(0), c.firstX);
        EXPECT_EQ(wrapper.x(c.size - 1), c.lastX);
        EXPECT_EQ(wrapper.close(0), 1000.0 + c.firstX);
        EXPECT_EQ(wrapper.y(c.size - 1), 1000.0 + c.lastX);
        EXPECT_STREQ(wrapper.date(0), c.firstX == 10 ? "2011-01-11" : c.firstX == 95 ? "2011-04-06" : "2011-01-01");
    }
}

TEST(QwtQuotationDataRangeWrapperTest, ReadsEveryPriceOfTheWindowedBar)
{
    QwtQuotationDataRangeWrapper wrapper(quotations({{1, 2, 0.5f, 1.5f}, {10, 14, 9, 12}, {20, 21, 19, 20.5f}}));
    wrapper.setRange(1, 2);
    ASSERT_EQ(wrapper.size(), 2u);
    EXPECT_EQ(wrapper.open(0), 10.0);
    EXPECT_EQ(wrapper.high(0), 14.0);
    EXPECT_EQ(wrapper.low(0), 9.0);
    EXPECT_EQ(wrapper.close(0), 12.0);
    EXPECT_EQ(wrapper.low(1), 19.0);
}

TEST(QwtQuotationDataTest, EmptySeriesAnswersTheUnsignedRangeEnd)
{
    const auto empty = QuotationData::createEmpty();
    EXPECT_EQ(QwtQuotationData(empty).getRangeMax(), 4294967295.0);
    EXPECT_EQ(QwtQuotationData(nullptr).size(), 0u);
    QwtQuotationDataRangeWrapper wrapper(empty);
    wrapper.setRange(5, 9);
    EXPECT_EQ(wrapper.getRangeMax(), 4.0);
    for (int bar : {-1, 0, 1})
        EXPECT_FALSE(wrapper.isLast(bar)) << bar;
}

TEST(QwtQuotationDataTest, IsLastOnlyForTheNewestBarWhateverTheWindow)
{
    QwtQuotationDataRangeWrapper wrapper(numberedBars(100));
    wrapper.setRange(10, 19);
    EXPECT_TRUE(wrapper.isLast(99));
    EXPECT_FALSE(wrapper.isLast(98));
    EXPECT_FALSE(wrapper.isLast(19));
}

TEST(QwtDataRangeWrapperTest, RunsFromTheWindowToTheSeriesEnd)
{
    // 50 values on the bars 13 … 62; value j is 100 + j.
    auto values = std::make_shared<OffsetSeries>(50, 13, 100.0f);
    QwtDataRangeWrapper whole(values);
    ASSERT_EQ(whole.size(), 50u);
    EXPECT_EQ(whole.x(0), 13.0);
    EXPECT_EQ(whole.x(49), 62.0);
    EXPECT_EQ(whole.y(0), 100.0);

    QwtDataRangeWrapper windowed(values);
    windowed.setRange(20, 30);
    ASSERT_EQ(windowed.size(), 43u);
    EXPECT_EQ(windowed.x(0), 20.0);
    EXPECT_EQ(windowed.x(42), 62.0);
    EXPECT_EQ(windowed.y(0), 107.0); // at(7): bar 20
    EXPECT_EQ(windowed.y(42), 149.0);
    EXPECT_EQ(windowed.getRangeMax(), 62.0);
    EXPECT_EQ(windowed.dataSize(), 50);
    EXPECT_TRUE(windowed.isLast(62));
    EXPECT_FALSE(windowed.isLast(61));

    // A window that leaves a single bar of the series yields no point.
    QwtDataRangeWrapper lastBar(values);
    lastBar.setRange(62, 70);
    EXPECT_EQ(lastBar.size(), 0u);
}

TEST(QwtDoubleDataRangeWrapperTest, AlignsTheTwoSeriesOnTheirFirstCommonBar)
{
    auto first = std::make_shared<OffsetSeries>(100, 26, 0.0f);
    auto second = std::make_shared<OffsetSeries>(74, 52, 500.0f);
    QwtDoubleDataRangeWrapper spans(first, second);
    ASSERT_EQ(spans.size(), 74u);
    EXPECT_EQ(spans.x(0), 52.0);
    EXPECT_EQ(spans.x(73), 125.0);
    EXPECT_EQ(spans.value1(0), 26.0); // data1 at(26)
    EXPECT_EQ(spans.value2(0), 500.0); // data2 at(0)
    EXPECT_EQ(spans.y(73), 99.0);
    EXPECT_EQ(spans.value2(73), 573.0);
    EXPECT_EQ(spans.dataSize(), 74);
}

TEST(RangeWrapperTest, CopyDropsTheWindow)
{
    QwtQuotationDataRangeWrapper bars(numberedBars(100));
    bars.setRange(10, 19);
    std::unique_ptr<QwtData> barsCopy(bars.copy());
    ASSERT_NE(dynamic_cast<QwtQuotationDataRangeWrapper*>(barsCopy.get()), nullptr);
    EXPECT_EQ(barsCopy->size(), 100u);
    EXPECT_EQ(barsCopy->x(0), 0.0);

    QwtDataRangeWrapper values(std::make_shared<OffsetSeries>(50, 13));
    values.setRange(20, 30);
    std::unique_ptr<QwtData> valuesCopy(values.copy());
    EXPECT_EQ(valuesCopy->size(), 50u);
    EXPECT_EQ(valuesCopy->x(0), 13.0);
}

TEST(ChartDataAdaptersTest, BoundingRectScansBarNumbersAndCloses)
{
    QwtQuotationDataRangeWrapper bars(quotations({{1, 9, 0, 4}, {1, 9, 0, 2}, {1, 9, 0, 7}}));
    EXPECT_EQ(bars.boundingRect(), QRectF(0, 2, 2, 5));
    bars.setRange(1, 2);
    EXPECT_EQ(bars.boundingRect(), QRectF(1, 2, 1, 5));
    EXPECT_EQ(QwtQuotationData(QuotationData::createEmpty()).boundingRect(), QRectF(1, 1, -2, -2));
}

TEST(ChartDataAdaptersTest, BrokenPreconditionsReportTheirCondition)
{
    const auto bars = numberedBars(100);
    const auto values = std::make_shared<OffsetSeries>(3, 0);
    const auto longer = std::make_shared<OffsetSeries>(5, 0);
    const std::string nullData = "data && \"Data pointer cannot be null.\"";
    const std::string badRange = "rangeMin >= 0 && rangeMax >= 0 && rangeMin <= rangeMax && \"Parameters out of range.\"";
    const std::string badIndex = "i >= 0 && i < size() && \"Parameter out of range.\"";

    expectContractViolation([] { QwtQuotationDataRangeWrapper(nullptr); }, nullData,
                            "model/gui/QwtQuotationDataRangeWrapper");
    expectContractViolation([] { QwtDataRangeWrapper(nullptr); }, nullData, "model/gui/QwtDataRangeWrapper");
    expectContractViolation([&] { QwtDoubleDataRangeWrapper(values, nullptr); },
                            "data1 && data2 && \"Data pointer cannot be null.\"", "model/gui/QwtDoubleData");

    QwtQuotationDataRangeWrapper barWindow(bars);
    expectContractViolation([&] { barWindow.setRange(5, 3); }, badRange, "model/gui/QwtQuotationDataRangeWrapper");
    expectContractViolation([&] { barWindow.setRange(-1, 3); }, badRange, "model/gui/QwtQuotationDataRangeWrapper");
    QwtDataRangeWrapper valueWindow(values);
    expectContractViolation([&] { valueWindow.setRange(0, -2); }, badRange, "model/gui/QwtDataRangeWrapper");

    barWindow.setRange(10, 19);
    expectContractViolation([&] { barWindow.close(10); }, badIndex, "model/gui/QwtQuotationDataRangeWrapper");
    expectContractViolation([&] { barWindow.x(10); }, badIndex, "model/gui/QwtQuotationDataRangeWrapper");
    expectContractViolation([&] { valueWindow.y(3); }, badIndex, "model/gui/QwtDataRangeWrapper");
    expectContractViolation([&] { QwtDoubleDataRangeWrapper(values, longer).value2(3); }, badIndex,
                            "model/gui/QwtDoubleDataRangeWrapper");

    expectContractViolation([&] { QwtQuotationData(bars).open(100); },
                            "i >= 0 && i < _Data->size() && \"Parameter out of range.\"", "model/gui/QwtQuotationData");
    QwtDoubleData pair(values, longer);
    expectContractViolation([&] { pair.x(3); }, badIndex, "model/gui/QwtDoubleData");
    expectContractViolation([&] { pair.value1(3); }, "i >= 0 && i < _Data1->size() && \"Parameter out of range.\"",
                            "model/gui/QwtDoubleData");
    expectContractViolation([&] { pair.value2(5); }, "i >= 0 && i < _Data2->size() && \"Parameter out of range.\"",
                            "model/gui/QwtDoubleData");
}
