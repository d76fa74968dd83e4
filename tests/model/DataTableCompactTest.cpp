#include "model/DataRow.h"
#include "model/DataTableCompact.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reals written as "<value>r", so that the test sees the table asks for the text of a real only
// through the conversion it was given.
int realText(double value, char* buffer, int size)
{
    return std::snprintf(buffer, static_cast<std::size_t>(size), "%gr", value);
}

// Two bars as the loader's statement gives them: the instrument id repeats, the second bar's
// volume is an SQL NULL and its open a text that is no number.
std::shared_ptr<DataTableCompact> twoBars()
{
    auto table = std::make_shared<DataTableCompact>(
        std::vector<std::string>{"id", "idShare", "date", "open", "close", "volume"}, &realText);
    auto text = [&](const char* value) { table->appendText(value, std::strlen(value)); };
    table->appendInteger(11);
    table->appendInteger(7);
    text("2012-05-02");
    table->appendReal(10.5);
    table->appendReal(10.75);
    table->appendInteger(1200);
    table->appendInteger(12);
    table->appendInteger(7);
    text("2012-05-03");
    text("x1");
    table->appendReal(11.0);
    text("NULL");
    return table;
}

TEST(DataTableCompactTest, RowsReadAsThePlainTableReadsThem)
{
    const auto table = twoBars();
    ASSERT_EQ(table->size(), 2);
    EXPECT_EQ(table->columnCount(), 6);
    EXPECT_EQ(table->getColumnName(2), "date");

    const std::vector<std::vector<std::string>> expected = {
        {"11", "7", "2012-05-02", "10.5r", "10.75r", "1200"},
        {"12", "7", "2012-05-03", "x1", "11r", "NULL"},
    };
    const std::vector<std::string> names = {"id", "idShare", "date", "open", "close", "volume"};
    for (int r = 0; r < 2; ++r) {
        const DataRow& row = *static_cast<const DataTableCompact&>(*table).row(r);
        for (int c = 0; c < 6; ++c) {
            EXPECT_STREQ(row.get(names[c]), expected[r][c].c_str()) << r << "," << c;
            EXPECT_EQ(row[names[c]], expected[r][c]) << r << "," << c;
            EXPECT_STREQ(table->text(r, c), expected[r][c].c_str()) << r << "," << c;
        }
        // A column the table does not have reads as the empty text, as a plain row's does.
        EXPECT_STREQ(row.get(std::string("high")), "");
        EXPECT_EQ(row["high"], "");
    }

    float value = 0.0f;
    ASSERT_TRUE(table->number(0, 3, value));
    EXPECT_EQ(value, 10.5f);
    ASSERT_TRUE(table->number(0, 5, value));
    EXPECT_EQ(value, 1200.0f);
    EXPECT_FALSE(table->number(1, 3, value)) << "a text that is no number has no number";
    EXPECT_FALSE(table->number(1, 5, value)) << "NULL has no number";
    EXPECT_FALSE(table->number(0, 2, value));
}

TEST(DataTableCompactTest, WritesReachTheTableAndDropTheNumber)
{
    const auto table = twoBars();
    DataRow& last = *table->row(1);
    last.set("close", "11.25");
    last["volume"] = "900"; // written back when the table is read
    EXPECT_STREQ(table->text(1, 4), "11.25");
    EXPECT_STREQ(table->text(1, 5), "900");
    float value = 0.0f;
    EXPECT_FALSE(table->number(1, 4, value)) << "a written cell is read from its text again";

    // A write through operator[] followed by moving the view to another row.
    DataRow& first = *table->row(0);
    first["date"] = "2012-05-01";
    table->row(1);
    EXPECT_STREQ(table->text(0, 2), "2012-05-01");
    // Neighbouring cells keep their values.
    EXPECT_STREQ(table->text(0, 3), "10.5r");
    EXPECT_STREQ(table->text(1, 2), "2012-05-03");
    ASSERT_TRUE(table->number(0, 4, value));
    EXPECT_EQ(value, 10.75f);

    // Texts handed out stay where they are while many more are made and written.
    const char* kept = table->text(0, 4);
    for (int i = 0; i < 2000; ++i)
        last.set("close", std::to_string(i) + ".5");
    EXPECT_STREQ(kept, "10.75r");
    EXPECT_STREQ(table->text(1, 4), "1999.5");

    // A new row starts empty and takes the today's-bar values.
    DataRow& added = *table->addRow();
    added.set("date", "2012-05-04");
    EXPECT_EQ(table->size(), 3);
    EXPECT_STREQ(table->text(2, 2), "2012-05-04");
    EXPECT_STREQ(table->text(2, 0), "");
    EXPECT_THROW(added.set("openint", "1"), std::runtime_error);
}

// Bars whose cells are worked out from their position: id, date text, a real close and an integer
// volume.
void appendBar(DataTableCompact& table, int bar)
{
    char date[16];
    std::snprintf(date, sizeof date, "2012-%02d-%02d", bar / 28 % 12 + 1, bar % 28 + 1);
    table.appendInteger(100 + bar);
    table.appendText(date, std::strlen(date));
    table.appendReal(bar + 0.5);
    table.appendInteger(1000 * bar);
}

std::string expectedDate(int bar)
{
    char date[16];
    std::snprintf(date, sizeof date, "2012-%02d-%02d", bar / 28 % 12 + 1, bar % 28 + 1);
    return date;
}

void expectBars(const DataTableCompact& table, int bars)
{
    ASSERT_EQ(table.size(), bars);
    for (int bar = 0; bar < bars; ++bar) {
        SCOPED_TRACE(bar);
        EXPECT_STREQ(table.text(bar, 0), std::to_string(100 + bar).c_str());
        EXPECT_EQ(table.text(bar, 1), expectedDate(bar));
        float close = 0.0f;
        ASSERT_TRUE(table.number(bar, 2, close));
        EXPECT_EQ(close, bar + 0.5f);
        EXPECT_EQ(table.text(bar, 3), std::to_string(1000 * bar));
    }
}

TEST(DataTableCompactTest, ATableSizedForItsRowsTakesThemInPlaceAndKeepsItsRoomWhenShrunk)
{
    DataTableCompact table({"id", "date", "close", "volume"}, &realText);
    table.reserve(3);
    const std::size_t sized = table.memoryBytes();
    for (int bar = 0; bar < 3; ++bar)
        appendBar(table, bar);
    EXPECT_EQ(table.memoryBytes(), sized);
    table.shrink();
    EXPECT_EQ(table.memoryBytes(), sized);
    expectBars(table, 3);
}

TEST(DataTableCompactTest, GrowsPastWhatWasReservedWithEveryCellKept)
{
    // Rows beyond the reservation, and a shrink that gives back the room of rows that never came.
    for (const int reserved : {0, 1, 7, 400}) {
        SCOPED_TRACE(reserved);
        DataTableCompact table({"id", "date", "close", "volume"}, &realText);
        table.reserve(reserved);
        for (int bar = 0; bar < 100; ++bar)
            appendBar(table, bar);
        expectBars(table, 100);
        const std::size_t before = table.memoryBytes();
        table.shrink();
        if (reserved == 400)
            EXPECT_LT(table.memoryBytes(), before);
        expectBars(table, 100);
        // A row added through the plain interface after the built ones is one of empty texts.
        table.addRow();
        EXPECT_STREQ(table.text(100, 1), "");
        float value = 1.0f;
        EXPECT_FALSE(table.number(100, 2, value));
    }
}

TEST(DataTableCompactTest, ATableGrownAsItsRowsComeEndsAsSmallAsOneSizedForThem)
{
    // Lengths below, at and past the first steps of growth.
    for (const int bars : {0, 1, 63, 64, 65, 1000, 5000}) {
        SCOPED_TRACE(bars);
        DataTableCompact sized({"id", "date", "close", "volume"}, &realText);
        sized.reserve(bars);
        DataTableCompact grown({"id", "date", "close", "volume"}, &realText);
        for (int bar = 0; bar < bars; ++bar) {
            appendBar(sized, bar);
            appendBar(grown, bar);
        }
        sized.shrink();
        grown.shrink();
        // Compared before any cell is read: a number's text, once asked for, takes room of its own.
        EXPECT_EQ(grown.memoryBytes(), sized.memoryBytes());
        expectBars(grown, bars);
    }
}

TEST(DataTableCompactTest, AScratchTableRefilledWithOtherColumnsHandsOutExactCopiesOfItsRows)
{
    // Filled, one number's text made, one cell written: the copy has the made and written texts.
    const auto scratch = twoBars();
    EXPECT_STREQ(scratch->text(0, 3), "10.5r");
    scratch->row(1)->set("open", "x2");
    const auto first = scratch->exactCopy();

    // Refilled with fewer columns and more rows, in the room it had.
    scratch->restart({"id", "date", "close", "volume"});
    EXPECT_EQ(scratch->size(), 0);
    for (int bar = 0; bar < 65; ++bar)
        appendBar(*scratch, bar);
    const auto second = scratch->exactCopy();
    // Emptied once more: the copies are tables of their own.
    scratch->restart({"date"});
    scratch->appendText("2013-01-01", 10);

    ASSERT_EQ(first->size(), 2);
    EXPECT_EQ(first->columnCount(), 6);
    const std::vector<std::vector<std::string>> expected = {
        {"11", "7", "2012-05-02", "10.5r", "10.75r", "1200"},
        {"12", "7", "2012-05-03", "x2", "11r", "NULL"},
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_STREQ(first->text(r, c), expected[r][c].c_str()) << r << "," << c;
    float value = 0.0f;
    ASSERT_TRUE(first->number(1, 4, value));
    EXPECT_EQ(value, 11.0f);

    EXPECT_EQ(second->columnCount(), 4);
    EXPECT_EQ(second->getColumnName(3), "volume");
    expectBars(*second, 65);
    // Exactly the room of its rows, as a table sized for them beforehand.
    DataTableCompact sized({"id", "date", "close", "volume"}, &realText);
    sized.reserve(65);
    for (int bar = 0; bar < 65; ++bar)
        appendBar(sized, bar);
    sized.shrink();
    const auto unread = std::make_shared<DataTableCompact>(std::vector<std::string>{"id", "date", "close", "volume"}, &realText);
    unread->restart({"id", "date", "close", "volume"});
    for (int bar = 0; bar < 65; ++bar)
        appendBar(*unread, bar);
    EXPECT_EQ(unread->exactCopy()->memoryBytes(), sized.memoryBytes());
}

TEST(DataTableCompactTest, NumbersOfAColumnStopAtTheFirstCellThatIsNoNumber)
{
    const auto table = std::make_shared<DataTableCompact>(std::vector<std::string>{"date", "close"}, &realText);
    auto bar = [&](const char* close, double real, long long integer) {
        table->appendText("2012-05-02", 10);
        if (close)
            table->appendText(close, std::strlen(close));
        else if (integer >= 0)
            table->appendInteger(integer);
        else
            table->appendReal(real);
    };
    bar(nullptr, 1.25, -1);
    bar(nullptr, 0.0, 7);
    bar(nullptr, -2.5, -1);
    bar("3.5", 0.0, -1);   // a text, even one that reads as a number
    bar(nullptr, 4.0, -1);

    float values[5] = {0, 0, 0, 0, 0};
    EXPECT_EQ(table->numbers(1, values, 5), 3);
    EXPECT_EQ(values[0], 1.25f);
    EXPECT_EQ(values[1], 7.0f);
    EXPECT_EQ(values[2], -2.5f);
    EXPECT_EQ(values[3], 0.0f); // left as it was
    // Fewer rows asked for than the table has, more than it has, and a column of texts.
    EXPECT_EQ(table->numbers(1, values, 2), 2);
    EXPECT_EQ(table->numbers(1, values, 50), 3);
    EXPECT_EQ(table->numbers(0, values, 5), 0);

    // A real the float cannot hold is left to its text, as number() leaves it.
    DataTableCompact huge({"close"}, &realText);
    huge.appendReal(2.0);
    huge.appendReal(1e300);
    EXPECT_EQ(huge.numbers(0, values, 2), 1);
    float single = 0.0f;
    EXPECT_FALSE(huge.number(1, 0, single));

    DataTableCompact empty({"close"}, &realText);
    EXPECT_EQ(empty.numbers(0, values, 0), 0);
}

} // namespace
