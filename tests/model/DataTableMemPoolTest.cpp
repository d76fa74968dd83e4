#include "model/DataTableMemPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

DataRowMemPool* pooled(DataRow* row)
{
    return static_cast<DataRowMemPool*>(row);
}

TEST(DataTableMemPoolTest, IsEmptyUntilTheFirstRowAndCountsRowsFromTheCellArithmetic)
{
    DataTableMemPool t;
    EXPECT_EQ(t.size(), 0);
    EXPECT_EQ(t.columnCount(), 0);
    t.reserve(3, 2, 16);
    EXPECT_EQ(t.size(), 0);
    EXPECT_EQ(t.columnCount(), 0);

    for (int i = 0; i < 3; ++i) {
        DataRowMemPool* r = pooled(t.addRow());
        r->set("date", "2024-01-0" + std::to_string(i + 1));
        r->set("open", std::to_string(10 + i));
    }
    EXPECT_EQ(t.size(), 3);
    EXPECT_EQ(t.columnCount(), 2);
    EXPECT_STREQ(t.row(1)->get("date"), "2024-01-02");
    EXPECT_STREQ(t.row(2)->get("open"), "12");

    // The reservation holds three rows; a fourth would write past the block.
    EXPECT_THROW(t.addRow(), std::logic_error);
    EXPECT_EQ(t.size(), 3);
}

TEST(DataTableMemPoolTest, ColumnPositionsAreFixedByFirstUseAndUnknownNamesReadEmpty)
{
    DataTableMemPool t;
    t.reserve(2, 8, 0); // a cell size of 0 means 16 bytes
    DataRowMemPool* first = pooled(t.addRow());
    first->set("date", "2024-03-01");
    first->set("open", "1.50");
    DataRowMemPool* second = pooled(t.addRow());
    second->set("open", "2.50"); // still cell 1
    second->set("date", "2024-03-04");

    DataRow* r = t.row(1);
    EXPECT_STREQ(r->get(0), "2024-03-04");
    EXPECT_STREQ(r->get(1), "2.50");
    EXPECT_EQ(r->columnCount(), 8);
    // The second cell starts 16 bytes after the first.
    EXPECT_EQ(r->get(1) - r->get(0), 16);
    const DataRow* constRow = r;
    EXPECT_STREQ(constRow->get("volume"), "");
    // A cell that was never written reads empty rather than stale bytes.
    EXPECT_STREQ(r->get(7), "");
    EXPECT_THROW(r->get(8), std::logic_error);

    DataRowMemPool lonely;
    EXPECT_STREQ(static_cast<const DataRowMemPool&>(lonely).get("anything"), "");
}

TEST(DataTableMemPoolTest, TheOneViewFollowsTheLastRowAskedFor)
{
    DataTableMemPool t;
    t.reserve(6, 1, 8);
    for (int i = 0; i < 6; ++i)
        pooled(t.addRow())->set("n", std::to_string(i));
    DataRow* a = t.row(2);
    DataRow* b = t.row(5);
    EXPECT_EQ(a, b);
    EXPECT_STREQ(a->get("n"), "5");
    EXPECT_THROW(t.row(6), std::logic_error);
    EXPECT_THROW(t.row(-1), std::logic_error);
}

TEST(DataTableMemPoolTest, ValueLongerThanItsCellIsCutToTheCell)
{
    DataTableMemPool t;
    t.reserve(2, 2, 8);
    DataRowMemPool* r = pooled(t.addRow());
    r->set("a", "0123456789ABCDEF");
    r->set("b", "next");
    EXPECT_STREQ(t.row(0)->get("a"), "0123456");
    EXPECT_STREQ(t.row(0)->get("b"), "next");

    DataRowMemPool* r2 = pooled(t.addRow());
    r2->set("a", std::string(1000, 'x'));
    r2->set("b", std::string(7, 'y'));
    EXPECT_EQ(std::strlen(t.row(1)->get("a")), 7u);
    EXPECT_STREQ(t.row(1)->get("b"), "yyyyyyy");
    EXPECT_STREQ(t.row(0)->get("b"), "next");
}

TEST(DataTableMemPoolTest, MoreNamesThanCellsAreRefused)
{
    DataTableMemPool t;
    t.reserve(1, 2, 16);
    DataRowMemPool* r = pooled(t.addRow());
    r->set("a", "1");
    r->set("b", "2");
    EXPECT_THROW(r->set("c", "3"), std::logic_error);
    EXPECT_STREQ(t.row(0)->get("b"), "2");
}

TEST(DataTableMemPoolTest, SmallerSecondReservationKeepsTheBlockButChangesTheArithmetic)
{
    DataTableMemPool t;
    t.reserve(2, 2, 16);
    DataRowMemPool* r = pooled(t.addRow());
    r->set("a", "first");
    r->set("b", "second");
    t.reserve(1, 4, 8); // 32 bytes: the 64-byte block stays, rows are now 4 cells of 8
    EXPECT_EQ(t.size(), 1);
    DataRow* view = t.row(0);
    EXPECT_EQ(view->columnCount(), 4);
    EXPECT_STREQ(view->get(0), "first");
    EXPECT_STREQ(view->get(2), "second");
}

TEST(DataTableMemPoolTest, TableAndRowOperatorsThatNeedTextValuesThrow)
{
    DataTableMemPool t;
    t.reserve(1, 1, 16);
    DataRow* r = t.addRow();
    const DataRow* constRow = r;
    EXPECT_THROW((*r)[0], std::exception);
    EXPECT_THROW((*r)["a"], std::exception);
    EXPECT_THROW((*constRow)["a"], std::exception);
    EXPECT_THROW(t.getColumnName(0), std::exception);
    EXPECT_THROW(r->getColumnName(0), const char*);
    EXPECT_THROW(t.reserve(0, 1, 16), std::logic_error);
    EXPECT_THROW(t.reserve(1, 0, 16), std::logic_error);
}

} // namespace
