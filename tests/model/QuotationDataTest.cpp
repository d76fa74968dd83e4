#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/QuotationData.h"
#include "model/indicators/DataSourceBasic.h"
#include "utilities/Clock.h"

#include <gtest/gtest.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/lexical_cast.hpp>

#include <cstdio>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

struct Row
{
    std::string date, open, high, low, close, volume;
};

DataTablePtr table(const std::vector<Row>& rows)
{
    auto result = std::make_shared<DataTable>();
    for (const Row& r : rows) {
        DataRow* row = result->addRow();
        (*row)["date"] = r.date;
        (*row)["open"] = r.open;
        (*row)["high"] = r.high;
        (*row)["low"] = r.low;
        (*row)["close"] = r.close;
        (*row)["volume"] = r.volume;
    }
    return result;
}

// Bars on consecutive days from 2011-01-01; every price equals 10 × (row + 1).
DataTablePtr dailyBars(int count)
{
    std::vector<Row> rows;
    boost::gregorian::date day(2011, 1, 1);
    for (int i = 0; i < count; ++i, day += boost::gregorian::days(1)) {
        const std::string price = std::to_string(10 * (i + 1));
        rows.push_back({boost::gregorian::to_iso_extended_string(day), price, price, price, price, "1000"});
    }
    return table(rows);
}

struct Change
{
    std::string type, value, date;
};

// Installs the instrument's corporate actions for the lifetime of the object.
class ChangesScope
{
public:
    explicit ChangesScope(const std::vector<Change>& changes)
    {
        QuotationData::setQuotationsChangesReader([changes](const std::string&, const std::string&, const std::string&) {
            auto rows = std::make_shared<DataTable>();
            for (const Change& c : changes) {
                DataRow* row = rows->addRow();
                (*row)["type"] = c.type;
                (*row)["value"] = c.value;
                (*row)["date"] = c.date;
            }
            return rows;
        });
    }
    ~ChangesScope() { QuotationData::setQuotationsChangesReader(nullptr); }
};

std::string dayOf(int row)
{
    return boost::gregorian::to_iso_extended_string(boost::gregorian::date(2011, 1, 1) + boost::gregorian::days(row));
}

std::vector<std::string> extended(const QuotationData& data, int count)
{
    std::vector<std::string> dates;
    for (int i = 0; i < count; ++i)
        dates.push_back(data.dateText(static_cast<unsigned>(data.size() + i)));
    return dates;
}

} // namespace

TEST(QuotationDataTest, PreparesFloatSeriesFromTheTable)
{
    QuotationData data(table({{"2011-01-03", "1.5", "2", "1", "1.75", "100"}, {"2011-01-04", "2", "3", "1.5", "2.1", "NULL"}}),
                       "NAME", "TCK", "shrs");
    EXPECT_FALSE(data.isPrepared());
    data.prepare();
    EXPECT_TRUE(data.isPrepared());
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(data.open(0), 1.5f);
    EXPECT_EQ(data.high(1), 3.0f);
    EXPECT_EQ(data.low(1), 1.5f);
    EXPECT_EQ(data.close(1), 2.1f);
    EXPECT_EQ(data.volume(0), 100.0f);
    EXPECT_EQ(data.volume(1), 0.0f); // a volume that is not a number counts as none
    for (const DataSourcePtr& s : {data.getOpenSeries(), data.getHighSeries(), data.getLowSeries(),
                                   data.getCloseSeries(), data.getVolumeSeries()}) {
        EXPECT_EQ(s->size(), 2);
        EXPECT_EQ(s->capacity(), 2);
        EXPECT_EQ(s->offset(), 0);
    }
    EXPECT_THROW(data.close(2), std::logic_error);
    EXPECT_STREQ(data.closeText(0), "1.75");
    EXPECT_STREQ(data.dateText(1), "2011-01-04");
    EXPECT_EQ(data.indexOfDate("2011-01-04"), 1);
    EXPECT_EQ(data.indexOfDate("2011-01-05"), -1);
    EXPECT_EQ(data.changePercent(0), 0.0f);
    EXPECT_NEAR(data.changePercent(1), 20.0f, 1e-4);
    EXPECT_STREQ(data.changePercentText(0), "0.0%");
    EXPECT_STREQ(data.changePercentText(1), "20.00%");
}

TEST(QuotationDataTest, APriceThatIsNotANumberFailsPreparation)
{
    QuotationData data(table({{"2011-01-03", "1", "2", "1", "NULL", "5"}}), "", "", "");
    try {
        data.prepare();
        ADD_FAILURE();
    } catch (const boost::bad_lexical_cast& e) {
        EXPECT_STREQ(e.what(), "bad lexical cast: source type value could not be interpreted as target");
    }
    EXPECT_FALSE(data.isPrepared());
    ASSERT_TRUE(data.getOpenSeries()); // built before the failing column
    EXPECT_FALSE(data.getCloseSeries());
}

TEST(QuotationDataTest, DuplicateDatesIndexTheFirstRow)
{
    QuotationData data(table({{"2011-01-03", "1", "1", "1", "1", "1"}, {"2011-01-03", "2", "2", "2", "2", "2"}}), "", "", "");
    data.prepare();
    EXPECT_EQ(data.indexOfDate("2011-01-03"), 0);
}

TEST(QuotationDataTest, SplitsAdjustOlderPrices)
{
    struct Case
    {
        const char* name;
        std::vector<Change> changes; // newest first
        std::vector<std::pair<int, float>> expectedFactors; // (last row, factor) runs
    } cases[] = {
        {"no changes", {}, {{29, 1.0f}}},
        {"one split", {{"split", "2", dayOf(10)}}, {{10, 0.5f}, {29, 1.0f}}},
        {"two splits", {{"split", "5", dayOf(20)}, {"split", "2", dayOf(5)}}, {{5, 0.1f}, {20, 0.2f}, {29, 1.0f}}},
        {"other change", {{"dividend", "3", dayOf(7)}}, {{7, 3.0f}, {29, 1.0f}}},
        {"change on a day without a bar", {{"split", "2", "2010-06-01"}}, {{29, 1.0f}}},
        // A value of 0 would give infinite (split) or zero (other) prices: left out, the rest applies.
        {"split of zero", {{"split", "0", dayOf(10)}, {"split", "2", dayOf(5)}}, {{5, 0.5f}, {29, 1.0f}}},
        {"other change of zero", {{"dividend", "0", dayOf(7)}}, {{29, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangesScope changes(c.changes);
        QuotationData data(dailyBars(30), "NAME", "TCK", "shrs");
        data.prepare();
        int row = 0;
        for (const auto& run : c.expectedFactors) {
            for (; row <= run.first; ++row) {
                EXPECT_FLOAT_EQ(data.close(row), 10.0f * (row + 1) * run.second) << "row " << row;
                EXPECT_FLOAT_EQ(data.open(row), data.close(row));
                EXPECT_EQ(data.volume(row), 1000.0f);
            }
        }
    }
}

TEST(QuotationDataTest, APreviousCloseOfZeroGivesNoChange)
{
    QuotationData data(table({{"2011-01-03", "0", "0", "0", "0", "0"}, {"2011-01-04", "2", "3", "1.5", "2", "9"}}), "", "", "");
    data.prepare();
    EXPECT_EQ(data.changePercent(1), 0.0f);
    EXPECT_STREQ(data.changePercentText(1), "0.00%");
}

TEST(QuotationDataTest, ChangeValueThatIsNotANumberFailsPreparation)
{
    ChangesScope changes({{"split", "abc", dayOf(1)}});
    QuotationData data(dailyBars(3), "", "", "");
    try {
        data.prepare();
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "invalid stof argument");
    }
    EXPECT_FALSE(data.getCloseSeries());
}

TEST(QuotationDataTest, UpdateLastQuotationRereadsTheLastRow)
{
    auto rows = dailyBars(3);
    QuotationData data(rows, "", "", "");
    data.prepare();
    auto close = data.getCloseSeries();
    (*rows->row(2))["close"] = "31.5";
    (*rows->row(2))["volume"] = "bad";
    data.updateLastQuotation();
    EXPECT_EQ(close->at(2), 31.5f); // the same series, refreshed in place
    EXPECT_EQ(data.volume(2), 0.0f);
    EXPECT_EQ(data.close(1), 20.0f);
}

TEST(QuotationDataTest, ReplacingTheTable)
{
    auto rows = dailyBars(3);
    QuotationData data(rows, "", "", "");
    data.prepare();
    data.setDataTable(rows);
    EXPECT_TRUE(data.isPrepared());
    data.setDataTable(table({{"2012-05-05", "1", "1", "1", "1", "1"}}));
    EXPECT_FALSE(data.isPrepared());
    data.prepare();
    EXPECT_EQ(data.indexOfDate(dayOf(0)), -1);
    EXPECT_EQ(data.indexOfDate("2012-05-05"), 0);

    auto empty = QuotationData::createEmpty();
    EXPECT_EQ(empty->size(), 0);
    empty->prepare();
    EXPECT_EQ(empty->getCloseSeries()->size(), 0);
}

TEST(QuotationDataTest, ExtendsDatesPastTheLastBar)
{
    struct Case
    {
        const char* name;
        std::string lastDate;
        int interval;
        std::vector<std::string> expected;
    } cases[] = {
        {"daily after a Friday", "2011-01-07", QuotationData::Daily, {"2011-01-10", "2011-01-11", "2011-01-12", "2011-01-13", "2011-01-14", "2011-01-17"}},
        {"daily after a Saturday", "2011-01-08", QuotationData::Daily, {"2011-01-10", "2011-01-11"}},
        {"weekly from a Wednesday", "2011-01-05", QuotationData::Weekly, {"2011-01-14", "2011-01-21"}},
        {"weekly from a Friday", "2011-01-07", QuotationData::Weekly, {"2011-01-14"}},
        {"monthly", "2011-01-15", QuotationData::Monthly, {"2011-02-28", "2011-03-31", "2011-04-30"}},
        {"unknown interval", "2011-01-15", 7, {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuotationData data(table({{c.lastDate, "1", "1", "1", "1", "1"}}), "", "", "");
        data.prepare();
        data.extendDates(static_cast<unsigned>(c.expected.size()), c.interval);
        EXPECT_EQ(data.extendedSize(), 1 + static_cast<int>(c.expected.size()));
        EXPECT_EQ(extended(data, static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST(QuotationDataTest, ExtendingAgainContinuesOrRecomputes)
{
    QuotationData data(table({{"2011-01-05", "1", "1", "1", "1", "1"}}), "", "", "");
    data.prepare();
    data.extendDates(0, QuotationData::Weekly);
    EXPECT_EQ(data.extendedSize(), 1);

    data.extendDates(2, QuotationData::Weekly);
    data.extendDates(4, QuotationData::Weekly); // continues after the second
    EXPECT_EQ(extended(data, 4), (std::vector<std::string>{"2011-01-14", "2011-01-21", "2011-01-28", "2011-02-04"}));
    EXPECT_EQ(data.indexOfExtendedDate("2011-01-28"), 2);
    EXPECT_EQ(data.indexOfExtendedDate("2011-01-05"), 4); // not extended: the count, not -1
    EXPECT_STREQ(data.dateText(1), "2011-01-14");
    EXPECT_STREQ(data.dateText(100), "2011-02-04");

    data.extendDates(2, QuotationData::Daily); // first two recomputed, the rest kept
    EXPECT_EQ(extended(data, 4), (std::vector<std::string>{"2011-01-06", "2011-01-07", "2011-01-28", "2011-02-04"}));
    data.extendDates(5, QuotationData::Monthly); // another interval: all recomputed from the last bar
    EXPECT_EQ(extended(data, 5),
              (std::vector<std::string>{"2011-02-28", "2011-03-31", "2011-04-30", "2011-05-31", "2011-06-30"}));
}

TEST(QuotationDataTest, EmptySeriesExtendsFromToday)
{
    FixedClockScope clock(boost::posix_time::time_from_string("2011-03-02 12:00:00")); // a Wednesday
    auto data = QuotationData::createEmpty();
    data->prepare();
    data->extendDates(3, QuotationData::Daily);
    EXPECT_EQ(data->size(), 0);
    EXPECT_EQ(data->extendedSize(), 3);
    EXPECT_EQ(extended(*data, 3), (std::vector<std::string>{"2011-03-03", "2011-03-04", "2011-03-07"}));
}
