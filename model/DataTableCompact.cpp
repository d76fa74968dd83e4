#include "model/DataTableCompact.h"

#include "utilities/Assertion.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14; older systems refuse it, and the pages fault in as before
#endif

namespace {
const char* const kSource = "model/DataTableCompact";
} // namespace

// ----- the row view -----

void DataRowCompact::pointAt(DataTableCompact* table, int row)
{
    flush();
    _Table = table;
    _Row = row;
    const std::size_t columns = table->_Names.size();
    if (_Slots.size() != columns) {
        _Slots.assign(columns, std::string());
        _SlotState.assign(columns, 0);
    } else {
        std::fill(_SlotState.begin(), _SlotState.end(), 0);
    }
}

void DataRowCompact::flush() const
{
    if (!_Pending || !_Table || _Row < 0)
        return;
    _Pending = false;
    for (std::size_t column = 0; column < _SlotState.size(); ++column) {
        if (_SlotState[column] != 2)
            continue;
        // Handed out for reading from now on: further writes are flushed again only when the
        // slot is handed out for writing once more.
        _SlotState[column] = 1;
        const std::string& value = _Slots[column];
        _Table->setText(_Row, static_cast<int>(column), value.data(), std::strlen(value.c_str()));
    }
}

std::string& DataRowCompact::slot(int column, bool forWriting) const
{
    DZ_ASSERT(_Table && column >= 0 && column < static_cast<int>(_Slots.size()), "column < columnCount()", kSource);
    std::string& value = _Slots[static_cast<std::size_t>(column)];
    unsigned char& state = _SlotState[static_cast<std::size_t>(column)];
    if (state == 0)
        value = _Table->text(_Row, column);
    if (forWriting) {
        state = 2;
        _Pending = true;
    }
    else if (state == 0)
        state = 1;
    return value;
}

std::string& DataRowCompact::operator[](int index)
{
    return slot(index, true);
}

const std::string& DataRowCompact::operator[](const std::string& name) const
{
    static const std::string empty;
    const int column = _Table ? _Table->columnIndex(name) : -1;
    return column < 0 ? empty : slot(column, false);
}

std::string& DataRowCompact::operator[](const std::string& name)
{
    const int column = _Table ? _Table->columnIndex(name) : -1;
    if (column < 0)
        throw std::runtime_error("DataTableCompact: no column '" + name + "'");
    return slot(column, true);
}

const char* DataRowCompact::get(int index)
{
    DZ_ASSERT(_Table && index >= 0 && index < static_cast<int>(_Slots.size()), "index < columnCount()", kSource);
    if (_SlotState[static_cast<std::size_t>(index)] != 0)
        return _Slots[static_cast<std::size_t>(index)].c_str();
    return _Table->text(_Row, index);
}

const char* DataRowCompact::get(const std::string& name) const
{
    const int column = _Table ? _Table->columnIndex(name) : -1;
    if (column < 0)
        return "";
    if (_SlotState[static_cast<std::size_t>(column)] != 0)
        return _Slots[static_cast<std::size_t>(column)].c_str();
    return _Table->text(_Row, column);
}

const char* DataRowCompact::get(const std::string& name)
{
    return static_cast<const DataRowCompact*>(this)->get(name);
}

void DataRowCompact::set(const std::string& name, const std::string& value)
{
    const int column = _Table ? _Table->columnIndex(name) : -1;
    if (column < 0)
        throw std::runtime_error("DataTableCompact: no column '" + name + "'");
    _SlotState[static_cast<std::size_t>(column)] = 0;
    _Table->setText(_Row, column, value.data(), std::strlen(value.c_str()));
}

void DataRowCompact::removeColumn(const std::string&)
{
    throw std::runtime_error("DataTableCompact: columns cannot be removed");
}

int DataRowCompact::columnCount() const
{
    return _Table ? _Table->columnCount() : 0;
}

std::string DataRowCompact::getColumnName(unsigned column) const
{
    DZ_ASSERT(_Table && column < _Slots.size(), "column < columnCount()", kSource);
    return _Table->_Names[column];
}

// ----- the table -----

namespace {
const std::size_t kBlockSize = 4096;
const std::uint32_t kOffsetMask = (1u << 30) - 1;
} // namespace

DataTableCompact::DataTableCompact(std::vector<std::string> columns, RealText realText)
    : _Names(std::move(columns))
    , _RealText(realText)
{
    DZ_ASSERT(!_Names.empty(), "columns", kSource);
    DZ_ASSERT(realText, "realText", kSource);
    // Offset 0: the empty text of every new cell. Room for it alone: a reader that knows its
    // rows sizes the pool for their texts next.
    _Pool.reserve(1);
    _Pool.extend(1);
    _Pool[0] = '\0';
    _LastText.assign(_Names.size(), LastText());
}

DataTableCompact::~DataTableCompact() = default;

template <typename T>
void DataTableCompact::Cells<T>::resizeRoom(std::size_t capacity)
{
    if (capacity == 0) {
        std::free(_Data);
        _Data = nullptr;
        _Capacity = 0;
        return;
    }
    // Not filled: the new room is not touched before its values are written.
    void* data = std::realloc(_Data, capacity * sizeof(T));
    if (!data)
        throw std::bad_alloc();
    _Data = static_cast<T*>(data);
    _Capacity = capacity;
}

namespace {

// The whole pages of [data, data + bytes) made present and writable in one call, from 64 KiB on
// (below that a few faults cost less than the call). A system without the call leaves the pages
// to fault in as they are written, as they would anyway.
void populatePages(void* data, std::size_t bytes)
{
    if (bytes < 65536)
        return;
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

} // namespace

template <typename T>
void DataTableCompact::Cells<T>::reserve(std::size_t count)
{
    if (count <= _Capacity)
        return;
    resizeRoom(count);
    populatePages(_Data + _Size, (_Capacity - _Size) * sizeof(T));
}

template <typename T>
void DataTableCompact::Cells<T>::grow(std::size_t count)
{
    // From a few pages on: a series is seldom shorter, and small steps would only cost calls.
    const std::size_t least = 4096 / sizeof(T);
    resizeRoom(std::max({_Size + count, _Capacity * 2, least}));
}

template <typename T>
void DataTableCompact::Cells<T>::shrinkTo(std::size_t capacity)
{
    capacity = std::max(capacity, _Size);
    if (capacity < _Capacity)
        resizeRoom(capacity);
}

template <typename T>
void DataTableCompact::Cells<T>::copyFrom(const Cells& other)
{
    resizeRoom(other._Size);
    _Size = other._Size;
    if (_Size > 0) {
        populatePages(_Data, _Size * sizeof(T));
        std::memcpy(_Data, other._Data, _Size * sizeof(T));
    }
}

DataRow* DataTableCompact::addRow()
{
    flushView();
    DZ_ASSERT(_Filled == 0, "row complete", kSource);
    extendRow();
    const std::size_t first = cellIndex(_Rows - 1, 0);
    for (std::size_t i = first; i < _Cells.size(); ++i) {
        _Cells[i] = Text;
        _Values[i] = 0;
    }
    _View.pointAt(this, _Rows - 1);
    return &_View;
}

int DataTableCompact::size() const
{
    return _Rows;
}

int DataTableCompact::columnCount() const
{
    return _Rows == 0 ? 0 : static_cast<int>(_Names.size());
}

void DataTableCompact::reserve(int rows)
{
    if (rows > 0) {
        _Cells.reserve(static_cast<std::size_t>(rows) * _Names.size());
        _Values.reserve(static_cast<std::size_t>(rows) * _Names.size());
        // The one text of a bar: its date.
        _Pool.reserve(_Pool.size() + static_cast<std::size_t>(rows) * 11);
    }
}

std::string DataTableCompact::getColumnName(int column) const
{
    if (_Rows == 0 || column < 0 || column >= static_cast<int>(_Names.size()))
        return std::string();
    return _Names[static_cast<std::size_t>(column)];
}

const DataRow* DataTableCompact::row(int index) const
{
    DZ_ASSERT(index >= 0 && index < _Rows, "index < size()", kSource);
    _View.pointAt(const_cast<DataTableCompact*>(this), index);
    return &_View;
}

DataRow* DataTableCompact::row(int index)
{
    return const_cast<DataRow*>(static_cast<const DataTableCompact*>(this)->row(index));
}

int DataTableCompact::columnIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < _Names.size(); ++i) {
        if (_Names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

void DataTableCompact::flushView() const
{
    _View.flush();
}

std::uint32_t DataTableCompact::keep(const char* text, std::size_t length) const
{
    const std::size_t needed = length + 1;
    if (_Blocks.empty() || _BlockUsed + needed > _BlockBytes) {
        _BlockBytes = std::max(kBlockSize, needed);
        _Blocks.emplace_back(new char[_BlockBytes]);
        _BlockUsed = 0;
    }
    char* place = _Blocks.back().get() + _BlockUsed;
    std::memcpy(place, text, length);
    place[length] = '\0';
    _BlockUsed += needed;
    if (_Made.size() >= kOffsetMask)
        throw std::bad_alloc();
    _Made.push_back(place);
    return static_cast<std::uint32_t>(_Made.size());
}

const char* DataTableCompact::text(int row, int column) const
{
    flushView();
    std::uint32_t& cell = _Cells[cellIndex(row, column)];
    const std::uint32_t kind = cell & kKindMask;
    const std::uint32_t offset = cell & kOffsetMask;
    if (kind == Text)
        return _Pool.data() + offset;
    if (offset > 0)
        return _Made[offset - 1];
    // A number's text is made the first time it is asked for, as SQLite writes it.
    char buffer[64];
    int length;
    const std::uint64_t bits = _Values[cellIndex(row, column)];
    if (kind == Real) {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        length = _RealText(value, buffer, sizeof buffer);
    } else {
        length = std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(bits));
    }
    length = std::max(0, std::min(length, static_cast<int>(sizeof buffer) - 1));
    cell = kind | keep(buffer, static_cast<std::size_t>(length));
    return _Made[(cell & kOffsetMask) - 1];
}

bool DataTableCompact::cellNumber(std::uint32_t cell, std::uint64_t bits, float& value)
{
    const std::uint32_t kind = cell & kKindMask;
    if (kind == Integer) {
        value = static_cast<float>(static_cast<long long>(bits));
        return true;
    }
    if (kind != Real)
        return false;
    double real;
    std::memcpy(&real, &bits, sizeof real);
    const float narrowed = static_cast<float>(real);
    // Beyond the float's range, or below its normal numbers, the text decides as it always did.
    if (!std::isfinite(narrowed) || (real != 0.0 && std::fabs(narrowed) < FLT_MIN))
        return false;
    value = narrowed;
    return true;
}

bool DataTableCompact::number(int row, int column, float& value) const
{
    flushView();
    const std::size_t index = cellIndex(row, column);
    return cellNumber(_Cells[index], _Values[index], value);
}

int DataTableCompact::numbers(int column, float* values, int count) const
{
    flushView();
    count = std::min(count, _Rows);
    const std::size_t stride = _Names.size();
    std::size_t index = static_cast<std::size_t>(column);
    for (int row = 0; row < count; ++row, index += stride) {
        if (!cellNumber(_Cells[index], _Values[index], values[row]))
            return row;
    }
    return count;
}

void DataTableCompact::appendText(const char* text, std::size_t length)
{
    beginCell();
    putText(cellIndex(_Rows - 1, _Filled), _Filled, text, length);
    nextCell();
}

void DataTableCompact::putText(std::size_t cell, int column, const char* text, std::size_t length)
{
    LastText& last = _LastText[static_cast<std::size_t>(column)];
    std::uint32_t offset = 0;
    // The last characters compared first: the dates of a series mostly differ from the row
    // above in their last digit, and are told apart there without a call.
    if (length == 0) {
        offset = 0;
    } else if (last.length == length && _Pool[last.offset + length - 1] == text[length - 1]
               && std::memcmp(_Pool.data() + last.offset, text, length) == 0) {
        offset = last.offset;
    } else {
        offset = static_cast<std::uint32_t>(_Pool.size());
        if (_Pool.size() + length + 1 > kOffsetMask)
            throw std::bad_alloc();
        _Pool.extend(length + 1);
        char* place = _Pool.data() + offset;
        std::memcpy(place, text, length);
        place[length] = '\0';
        last = LastText{offset, length};
    }
    _Cells[cell] = Text | offset;
    _Values[cell] = 0;
}

void DataTableCompact::setText(int row, int column, const char* text, std::size_t length)
{
    DZ_ASSERT(row >= 0 && row < _Rows && column >= 0 && column < static_cast<int>(_Names.size()), "cell", kSource);
    const std::size_t index = cellIndex(row, column);
    _Cells[index] = length == 0 ? Text : MadeText | keep(text, length);
    _Values[index] = 0;
}

void DataTableCompact::shrink()
{
    // Given back in place: realloc keeps the values where they are (or moves a long table's pages),
    // so a table read without knowing its length ends at its size with no second copy.
    _Cells.shrinkTo(_Cells.size());
    _Values.shrinkTo(_Values.size());
    _Pool.shrinkTo(_Pool.size());
}

void DataTableCompact::restart(std::vector<std::string> columns)
{
    DZ_ASSERT(!columns.empty(), "columns", kSource);
    _View.flush();
    _View._Table = nullptr;
    _View._Row = -1;
    _Names = std::move(columns);
    _Cells.clear();
    _Values.clear();
    _Pool.clear();
    _Pool.extend(1);
    _Pool[0] = '\0';
    _LastText.assign(_Names.size(), LastText());
    _Made.clear();
    _Blocks.clear();
    _BlockUsed = 0;
    _BlockBytes = 0;
    _Rows = 0;
    _Filled = 0;
}

std::shared_ptr<DataTableCompact> DataTableCompact::exactCopy() const
{
    flushView();
    auto copy = std::make_shared<DataTableCompact>(_Names, _RealText);
    copy->_Cells.copyFrom(_Cells);
    copy->_Values.copyFrom(_Values);
    copy->_Pool.copyFrom(_Pool);
    copy->_LastText = _LastText;
    // The texts made so far, kept again in the same order: the cells' positions in _Made hold.
    for (const char* made : _Made)
        copy->keep(made, std::strlen(made));
    copy->_Rows = _Rows;
    copy->_Filled = _Filled;
    return copy;
}

// The room of the three kinds of values, made here once for the appends that the header keeps in
// line wherever rows are read.
template class DataTableCompact::Cells<std::uint32_t>;
template class DataTableCompact::Cells<std::uint64_t>;
template class DataTableCompact::Cells<char>;

std::size_t DataTableCompact::memoryBytes() const
{
    std::size_t names = 0;
    for (const std::string& name : _Names)
        names += sizeof(std::string) + name.capacity();
    return sizeof(*this) + names + _Cells.capacity() * sizeof(std::uint32_t)
           + _Values.capacity() * sizeof(std::uint64_t) + _Pool.capacity()
           + _LastText.capacity() * sizeof(LastText) + _Made.capacity() * sizeof(const char*)
           + _Blocks.size() * kBlockSize;
}
