#pragma once

#include "model/DataRowMemPool.h"
#include "model/DataTable.h"

#include <memory>

// A DataTable whose rows are fixed-size text cells in one block allocated once by reserve():
// for many rows of a few short values, where a map per row would cost an allocation per value.
// Reading goes through the ordinary DataTable and DataRow operations (size, row, get by name);
// the rows share one view (see DataRowMemPool), so a reader finishes one row before the next.
class DataTableMemPool : public DataTable
{
public:
    DataTableMemPool();
    ~DataTableMemPool() override;
    DataTableMemPool(const DataTableMemPool&) = delete;
    DataTableMemPool& operator=(const DataTableMemPool&) = delete;

    DataRow* addRow() override;
    int size() const override;
    int columnCount() const override;
    using DataTable::reserve;
    std::string getColumnName(int column) const override;
    const DataRow* row(int index) const override;
    DataRow* row(int index) override;

    // Room for rowNumber rows of columnNumber cells of columnSize bytes (16 when 0). Called
    // once, before the first row; a block that is already large enough is kept.
    virtual void reserve(int rowNumber, int columnNumber, int columnSize);

private:
    std::shared_ptr<char[]> _MemPool;
    int _MemPoolSize = 0;
    int _RowNumber = 0;
    int _ColumnNumber = 0;
    int _ColumnSize = 0;
    int _CurMemPos = 0;
    mutable DataRowMemPool _Row;
};
