#include "model/DataRowMemPool.h"

#include "utilities/Assertion.h"

#include <cstring>
#include <stdexcept>

namespace {
const char* const kSource = "model/DataRowMemPool";
const char kEmpty[] = "";
const char* const kNoOperator = "TODO: operator[] - use get method";
} // namespace

DataRowMemPool::DataRowMemPool() = default;
DataRowMemPool::~DataRowMemPool() = default;

std::string& DataRowMemPool::operator[](int)
{
    throw std::runtime_error(kNoOperator);
}

const std::string& DataRowMemPool::operator[](const std::string&) const
{
    throw std::runtime_error(kNoOperator);
}

std::string& DataRowMemPool::operator[](const std::string&)
{
    throw std::runtime_error(kNoOperator);
}

const char* DataRowMemPool::get(int index)
{
    DZ_ASSERT(index >= 0 && index < _ColumnNumber, "arg < _ColumnNumber", kSource);
    return _RowStart + static_cast<std::ptrdiff_t>(index) * _ColumnSize;
}

const char* DataRowMemPool::get(const std::string& name) const
{
    const auto it = _NameIndex.find(name);
    if (it == _NameIndex.end() || !_RowStart || it->second >= _ColumnNumber)
        return kEmpty;
    return _RowStart + static_cast<std::ptrdiff_t>(it->second) * _ColumnSize;
}

const char* DataRowMemPool::get(const std::string& name)
{
    return get(cellPosition(name));
}

int DataRowMemPool::columnCount() const
{
    return _ColumnNumber;
}

std::string DataRowMemPool::getColumnName(unsigned) const
{
    // Thrown as a plain C string on purpose: boundary handlers report it as an unknown error.
    throw "TODO: inline std::string DataTable::getColumnName( int column )";
}

void DataRowMemPool::set(const std::string& name, const char* value, std::size_t length)
{
    char* cell = const_cast<char*>(get(cellPosition(name)));
    const std::size_t room = static_cast<std::size_t>(_ColumnSize) - 1;
    const std::size_t n = length < room ? length : room;
    std::memcpy(cell, value, n);
    cell[n] = '\0';
}

void DataRowMemPool::set(const std::string& name, const std::string& value)
{
    set(name, value.data(), std::strlen(value.c_str()));
}

void DataRowMemPool::pointAt(char* rowStart, int columnNumber, int columnSize,
                             const std::shared_ptr<char[]>& block)
{
    _RowStart = rowStart;
    _ColumnNumber = columnNumber;
    _ColumnSize = columnSize;
    _MemPool = block;
}

int DataRowMemPool::cellPosition(const std::string& name)
{
    const auto it = _NameIndex.find(name);
    if (it != _NameIndex.end())
        return it->second;
    const int position = static_cast<int>(_Names.size());
    // More names than cells would address memory beyond the row.
    DZ_ASSERT(position < _ColumnNumber, "arg < _ColumnNumber", kSource);
    _Names.push_back(name);
    _NameIndex.emplace(name, position);
    return position;
}
