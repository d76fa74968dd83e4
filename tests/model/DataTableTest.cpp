#include "model/DataTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace {

DataRow rowOf(std::initializer_list<std::pair<const char*, const char*>> columns)
{
    DataRow r;
    for (const auto& c : columns)
        r[c.first] = c.second;
    return r;
}

TEST(DataRowTest, KeepsColumnsInOrderOfAdditionAndAddressesThemByNameOrPosition)
{
    DataRow r = rowOf({{"zeta", "1"}, {"alpha", "2"}, {"mid", "3"}});
    ASSERT_EQ(r.columnCount(), 3);
    EXPECT_EQ(r.getColumnName(0), "zeta");
    EXPECT_EQ(r.getColumnName(1), "alpha");
    EXPECT_EQ(r.getColumnName(2), "mid");
    EXPECT_EQ(r[1], "2");
    EXPECT_STREQ(r.get(2), "3");
    EXPECT_STREQ(r.get("zeta"), "1");

    r["alpha"] = "changed"; // assigning an existing column keeps its place
    EXPECT_EQ(r.columnCount(), 3);
    EXPECT_EQ(r[1], "changed");
}

TEST(DataRowTest, ConstReadOfMissingColumnLeavesRowUnchangedButNonConstReadAddsItLast)
{
    DataRow r = rowOf({{"a", "1"}});
    const DataRow& constRow = r;
    EXPECT_EQ(constRow["missing"], "");
    EXPECT_STREQ(constRow.get("missing"), "");
    EXPECT_EQ(r.columnCount(), 1);

    EXPECT_STREQ(r.get("added"), "");
    EXPECT_EQ(r.columnCount(), 2);
    EXPECT_EQ(r.getColumnName(1), "added");
}

TEST(DataRowTest, RemoveColumnClosesTheGapAndIgnoresUnknownNames)
{
    DataRow r = rowOf({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    r.removeColumn("nope");
    EXPECT_EQ(r.columnCount(), 3);

    r.removeColumn("b");
    ASSERT_EQ(r.columnCount(), 2);
    EXPECT_EQ(r.getColumnName(0), "a");
    EXPECT_EQ(r.getColumnName(1), "c");
    EXPECT_EQ(r[1], "3");
    EXPECT_THROW(r.getColumnName(2), std::logic_error);
}

TEST(DataRowTest, CopiesAreDeepAndSelfAssignmentKeepsTheRow)
{
    DataRow original = rowOf({{"a", "1"}, {"b", "2"}});
    DataRow copy(original);
    copy["a"] = "x";
    copy["c"] = "3";
    EXPECT_EQ(original["a"], "1");
    EXPECT_EQ(original.columnCount(), 2);

    DataRow& alias = original;
    original = alias;
    EXPECT_EQ(original.columnCount(), 2);
    EXPECT_EQ(original.getColumnName(1), "b");
    EXPECT_EQ(original[1], "2");
}

TEST(DataRowTest, AMovedRowKeepsItsColumnsAndOrderAndAGrowingTableKeepsEveryRow)
{
    DataRow moved(rowOf({{"name", "ALFA"}, {"ticker", "ALF"}}));
    DataRow target = rowOf({{"other", "x"}});
    target = std::move(moved);
    EXPECT_EQ(target.columnCount(), 2);
    EXPECT_EQ(target.getColumnName(0), "name");
    EXPECT_EQ(target[1], "ALF");
    EXPECT_EQ(static_cast<const DataRow&>(target)["other"], "");

    // Rows move when the table grows past what it has room for.
    DataTable table;
    for (int i = 0; i < 100; ++i)
        (*table.addRow())["n"] = std::to_string(i);
    ASSERT_EQ(table.size(), 100);
    EXPECT_EQ((*table.row(0))["n"], "0");
    EXPECT_EQ((*table.row(63))["n"], "63");
    EXPECT_EQ((*table.row(99))["n"], "99");
}

TEST(DataTableTest, EmptyTableHasNoRowsNoColumnsAndNoColumnNames)
{
    DataTable t;
    EXPECT_EQ(t.size(), 0);
    EXPECT_EQ(t.columnCount(), 0);
    EXPECT_EQ(t.getColumnName(0), "");
    t.reserve(100);
    EXPECT_EQ(t.size(), 0);
}

TEST(DataTableTest, ColumnNamesComeFromTheFirstRowOfTheWidestWidth)
{
    DataTable t;
    *t.addRow() = rowOf({{"narrow", "1"}});
    *t.addRow() = rowOf({{"x", "1"}, {"y", "2"}});
    *t.addRow() = rowOf({{"p", "1"}, {"q", "2"}});
    EXPECT_EQ(t.size(), 3);
    EXPECT_EQ(t.columnCount(), 2);
    EXPECT_EQ(t.getColumnName(0), "x");
    EXPECT_EQ(t.getColumnName(1), "y");
    EXPECT_EQ((*t.row(0))["narrow"], "1");
    const DataTable& constTable = t;
    EXPECT_EQ((*constTable.row(2))["q"], "2");
}

TEST(DataTableTest, AddedRowsStartEmptyAndKeepTheirOrder)
{
    DataTable t;
    for (int i = 0; i < 50; ++i)
        (*t.addRow())["n"] = std::to_string(i);
    DataRow* fresh = t.addRow();
    EXPECT_EQ(fresh->columnCount(), 0);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ((*t.row(i))["n"], std::to_string(i));
}

} // namespace
