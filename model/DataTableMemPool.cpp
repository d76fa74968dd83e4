#include "model/DataTableMemPool.h"

#include "utilities/Assertion.h"

#include <climits>
#include <new>
#include <stdexcept>

namespace {
const char* const kSource = "model/DataTableMemPool";
} // namespace

DataTableMemPool::DataTableMemPool() = default;

// Members go in reverse order: the view first, then the table's reference to the block.
DataTableMemPool::~DataTableMemPool() = default;

void DataTableMemPool::reserve(int rowNumber, int columnNumber, int columnSize)
{
    DZ_ASSERT(rowNumber > 0, "rowNumber", kSource);
    DZ_ASSERT(columnNumber > 0, "columnNumber", kSource);
    if (columnSize <= 0)
        columnSize = 16;
    _RowNumber = rowNumber;
    _ColumnNumber = columnNumber;
    _ColumnSize = columnSize;

    const long long needed = static_cast<long long>(rowNumber) * columnNumber * columnSize;
    if (needed > INT_MAX)
        throw std::bad_alloc();
    if (_MemPoolSize >= needed)
        return;
    // Zeroed, with one terminator more than the cells use: a cell that was never written reads
    // as the empty text, and no read of a stale cell can run past the block.
    std::shared_ptr<char[]> block(new char[static_cast<std::size_t>(needed) + 1]());
    _MemPool = block;
    _MemPoolSize = static_cast<int>(needed);
}

DataRow* DataTableMemPool::addRow()
{
    const long long rowBytes = static_cast<long long>(_ColumnNumber) * _ColumnSize;
    DZ_ASSERT(_CurMemPos + rowBytes <= _MemPoolSize,
              "(_CurMemPos + _ColumnNumber * _ColumnSize) <= _MemPoolSize", kSource);
    _Row.pointAt(_MemPool.get() + _CurMemPos, _ColumnNumber, _ColumnSize, _MemPool);
    _CurMemPos += static_cast<int>(rowBytes);
    return &_Row;
}

int DataTableMemPool::size() const
{
    if (_ColumnNumber <= 0 || _ColumnSize <= 0)
        return 0;
    return _CurMemPos / (_ColumnNumber * _ColumnSize);
}

int DataTableMemPool::columnCount() const
{
    return _CurMemPos <= 0 ? 0 : _ColumnNumber;
}

std::string DataTableMemPool::getColumnName(int) const
{
    throw std::runtime_error("TODO: inline std::string DataTable::getColumnName( int column )");
}

const DataRow* DataTableMemPool::row(int index) const
{
    const long long rowBytes = static_cast<long long>(_ColumnNumber) * _ColumnSize;
    DZ_ASSERT(index >= 0 && (index + 1) * rowBytes <= _CurMemPos,
              "(arg+1)*_ColumnNumber*_ColumnSize <= _CurMemPos", kSource);
    _Row.pointAt(_MemPool.get() + index * rowBytes, _ColumnNumber, _ColumnSize, _MemPool);
    return &_Row;
}

DataRow* DataTableMemPool::row(int index)
{
    return const_cast<DataRow*>(static_cast<const DataTableMemPool*>(this)->row(index));
}
