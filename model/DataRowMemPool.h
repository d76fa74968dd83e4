#pragma once

#include "model/DataRow.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A movable view of one row of a DataTableMemPool block: fixed-size cells holding C strings.
// The table owns one view and re-points it at every addRow() and row(), so a pointer to the
// view always shows the row asked for last. Columns get their cell positions in the order in
// which their names are first used, and keep them for every row.
class DataRowMemPool : public DataRow
{
public:
    DataRowMemPool();
    ~DataRowMemPool() override;
    DataRowMemPool(const DataRowMemPool&) = delete;
    DataRowMemPool& operator=(const DataRowMemPool&) = delete;

    // Pooled rows hold C strings, not std::string values: these throw, use get() instead.
    std::string& operator[](int index) override;
    const std::string& operator[](const std::string& name) const override;
    std::string& operator[](const std::string& name) override;

    const char* get(int index) override;
    // A name never used reads as the empty text.
    const char* get(const std::string& name) const override;
    // A name never used is given the next free cell first.
    const char* get(const std::string& name) override;
    int columnCount() const override;
    std::string getColumnName(unsigned column) const override;

    // Writes the value into the column's cell, cut to what the cell holds (cell size - 1
    // characters and the terminator): a value never reaches past its cell.
    void set(const std::string& name, const char* value, std::size_t length);
    void set(const std::string& name, const std::string& value) override;

private:
    friend class DataTableMemPool;
    void pointAt(char* rowStart, int columnNumber, int columnSize, const std::shared_ptr<char[]>& block);
    int cellPosition(const std::string& name);

    std::map<std::string, int> _NameIndex;
    std::vector<std::string> _Names;
    char* _RowStart = nullptr;
    int _ColumnNumber = 0;
    int _ColumnSize = 0;
    std::shared_ptr<char[]> _MemPool;
};
