#include "model/DataTable.h"

#include <algorithm>

DataTable::DataTable() = default;
DataTable::~DataTable() = default;

DataRow* DataTable::addRow()
{
    _Rows.emplace_back();
    return &_Rows.back();
}

int DataTable::size() const
{
    return static_cast<int>(_Rows.size());
}

int DataTable::columnCount() const
{
    int widest = 0;
    for (const DataRow& r : _Rows)
        widest = std::max(widest, r.columnCount());
    return widest;
}

void DataTable::reserve(int rows)
{
    if (rows > 0)
        _Rows.reserve(static_cast<std::size_t>(rows));
}

std::string DataTable::getColumnName(int column) const
{
    if (_Rows.empty())
        return std::string();
    const int width = columnCount();
    for (const DataRow& r : _Rows) {
        if (r.columnCount() == width)
            return r.getColumnName(static_cast<unsigned>(column));
    }
    return std::string();
}

const DataRow* DataTable::row(int index) const
{
    return &_Rows[static_cast<std::size_t>(index)];
}

DataRow* DataTable::row(int index)
{
    return &_Rows[static_cast<std::size_t>(index)];
}
