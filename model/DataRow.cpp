#include "model/DataRow.h"

#include "utilities/Assertion.h"

#include <algorithm>

namespace {
const std::string& emptyText()
{
    static const std::string empty;
    return empty;
}
} // namespace

DataRow::DataRow() = default;
DataRow::DataRow(const DataRow& other) = default;
DataRow& DataRow::operator=(const DataRow& other) = default;
DataRow::DataRow(DataRow&& other) noexcept = default;
DataRow& DataRow::operator=(DataRow&& other) noexcept = default;
DataRow::~DataRow() = default;

std::string& DataRow::operator[](int index)
{
    return _Values.find(_Indices[index])->second;
}

const std::string& DataRow::operator[](const std::string& name) const
{
    const auto it = _Values.find(name);
    return it == _Values.end() ? emptyText() : it->second;
}

std::string& DataRow::operator[](const std::string& name)
{
    auto it = _Values.find(name);
    if (it != _Values.end())
        return it->second;
    it = _Values.emplace(name, std::string()).first;
    try {
        _Indices.push_back(name);
    } catch (...) {
        _Values.erase(it); // keep the map and the name list in step
        throw;
    }
    return it->second;
}

const char* DataRow::get(int index)
{
    return (*this)[index].c_str();
}

const char* DataRow::get(const std::string& name) const
{
    return (*this)[name].c_str();
}

const char* DataRow::get(const std::string& name)
{
    return (*this)[name].c_str();
}

void DataRow::set(const std::string& name, const std::string& value)
{
    (*this)[name] = value;
}

void DataRow::removeColumn(const std::string& name)
{
    const auto it = _Values.find(name);
    if (it == _Values.end())
        return;
    _Values.erase(it);
    const auto pos = std::find(_Indices.begin(), _Indices.end(), name);
    if (pos != _Indices.end())
        _Indices.erase(pos);
}

int DataRow::columnCount() const
{
    return static_cast<int>(_Values.size());
}

std::string DataRow::getColumnName(unsigned column) const
{
    DZ_ASSERT(column < _Indices.size(), "column < _Indices.size()", "model/DataRow");
    return _Indices[column];
}
