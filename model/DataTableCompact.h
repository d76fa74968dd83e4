#pragma once

#include "model/DataRow.h"
#include "model/DataTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class DataTableCompact;

// The view through which a DataTableCompact's rows are read and written with the ordinary DataRow
// operations. The table owns one view and points it at the row asked for last, so a reader
// finishes one row before it asks for the next. get() gives the cell's text as stored in the
// table (valid until that cell is written); the operator[] forms hand out a copy of the text that
// lives in the view, and what is written into it goes back to the table when the view moves on
// or the table is read directly.
class DataRowCompact : public DataRow
{
public:
    DataRowCompact() = default;
    DataRowCompact(const DataRowCompact&) = delete;
    DataRowCompact& operator=(const DataRowCompact&) = delete;

    std::string& operator[](int index) override;
    const std::string& operator[](const std::string& name) const override;
    // The table's columns are fixed: a name it does not have is refused.
    std::string& operator[](const std::string& name) override;
    const char* get(int index) override;
    const char* get(const std::string& name) const override;
    const char* get(const std::string& name) override;
    void set(const std::string& name, const std::string& value) override;
    void removeColumn(const std::string& name) override;
    int columnCount() const override;
    std::string getColumnName(unsigned column) const override;

private:
    friend class DataTableCompact;
    void pointAt(DataTableCompact* table, int row);
    // Writes the texts handed out for writing back into the table; the view keeps its row.
    void flush() const;
    std::string& slot(int column, bool forWriting) const;

    DataTableCompact* _Table = nullptr;
    int _Row = -1;
    mutable std::vector<std::string> _Slots;
    // Per column: 0 not handed out, 1 handed out for reading, 2 handed out for writing.
    mutable std::vector<unsigned char> _SlotState;
    // Some slot is handed out for writing: every direct read of the table flushes first.
    mutable bool _Pending = false;
};

// A table of many rows of a few short values with fixed columns, kept compact: a cell holds a
// number as SQLite gave it (a real or an integer) or a text, and the text of a number is made
// only when someone asks for it, exactly as SQLite would have written it. A series of bars is
// thus read without formatting or parsing a single price. About 12 bytes per cell plus the texts
// (the dates), against well over a kilobyte per row for the plain table's map. Rows are read
// through the ordinary DataTable and DataRow operations (see DataRowCompact) or directly by
// position with text() and number(). A text handed out stays valid until its cell is written or
// the table is gone.
class DataTableCompact : public DataTable
{
public:
    // How the connection writes a real as text (SQLite's own conversion); returns the length.
    typedef int (*RealText)(double value, char* buffer, int size);

    DataTableCompact(std::vector<std::string> columns, RealText realText);
    ~DataTableCompact() override;
    DataTableCompact(const DataTableCompact&) = delete;
    DataTableCompact& operator=(const DataTableCompact&) = delete;

    // A new row of empty texts at the end.
    DataRow* addRow() override;
    int size() const override;
    int columnCount() const override;
    // Room for that many rows in all, taken at once: a reader that knows how many rows come sizes
    // the table once and every cell is then written where it stays.
    void reserve(int rows) override;
    std::string getColumnName(int column) const override;
    const DataRow* row(int index) const override;
    DataRow* row(int index) override;

    // The column's position, or -1 for a name the table does not have.
    int columnIndex(const std::string& name) const;
    // The text of a cell; the caller passes a row below size() and a column below columnCount().
    const char* text(int row, int column) const;
    // A cell that holds a number, as a float: the value a strict conversion of its text gives.
    // False for a text cell (and for a real beyond the float's normal range), whose text must
    // then be converted by the reader.
    bool number(int row, int column, float& value) const;
    // The column's cells from the first row on, each as number() gives it, into values: stops at
    // the first of count cells that is not a number and returns how many were written.
    int numbers(int column, float* values, int count) const;
    // Building: the cells of a new row in column order.
    void appendText(const char* text, std::size_t length);
    void appendReal(double value);
    void appendInteger(long long value);
    // Building a row at once, for a reader that has all its cells in hand: beginRow() adds the
    // row and gives the position of its first cell; the cell of column c is at that position + c,
    // and each is written once through the put forms before the next row begins.
    std::size_t beginRow();
    void putText(std::size_t cell, int column, const char* text, std::size_t length);
    void putReal(std::size_t cell, double value)
    {
        _Cells[cell] = Real;
        std::memcpy(&_Values[cell], &value, sizeof value);
    }
    void putInteger(std::size_t cell, long long value)
    {
        _Cells[cell] = Integer;
        _Values[cell] = static_cast<std::uint64_t>(value);
    }
    // The number cells of a row being built, written through pointers a reader keeps in hand
    // across its calls into the database: what rowCells() gives for the row's first cell.
    class RowCells
    {
    public:
        void putReal(int column, double value)
        {
            _Kinds[column] = Real;
            std::memcpy(&_Values[column], &value, sizeof value);
        }
        void putInteger(int column, long long value)
        {
            _Kinds[column] = Integer;
            _Values[column] = static_cast<std::uint64_t>(value);
        }

    private:
        friend class DataTableCompact;
        RowCells(std::uint32_t* kinds, std::uint64_t* values) : _Kinds(kinds), _Values(values) {}
        std::uint32_t* _Kinds;
        std::uint64_t* _Values;
    };
    // Valid until the next row is added.
    RowCells rowCells(std::size_t first) { return RowCells(&_Cells[first], &_Values[first]); }
    // Writes a cell's text; a number it held is gone.
    void setText(int row, int column, const char* text, std::size_t length);
    // Gives back the room reserved for rows that never came, when that is a good part of it: a
    // table sized to its rows is left as it is, with no second copy made.
    void shrink();
    // Bytes held by the table and its rows.
    std::size_t memoryBytes() const;
    // Empties the table for a read of rows with these columns, keeping the room it has: a reader
    // that fills one table after another through it writes into memory it has written before.
    void restart(std::vector<std::string> columns);
    // A table of the same rows, numbers and texts, sized exactly to them.
    std::shared_ptr<DataTableCompact> exactCopy() const;

private:
    friend class DataRowCompact;
    // A cell's kind in its top two bits; the rest is an offset in the pool (text), or the
    // position + 1 in _Made of the text made for it (0: none yet).
    enum Kind : std::uint32_t { Text = 0u, Real = 1u << 30, Integer = 2u << 30, MadeText = 3u << 30 };
    static constexpr std::uint32_t kKindMask = 3u << 30;

    // A growing array of plain values that leaves new room untouched until it is written: the
    // cells of a table sized beforehand are written once, in place, with no filling before. It
    // grows and shrinks through realloc, which for a long table moves the memory's pages instead
    // of copying the values, so a table read without knowing its length beforehand is not copied
    // as it grows nor when its spare room is given back.
    template <typename T>
    class Cells
    {
        static_assert(std::is_trivially_copyable<T>::value, "values are moved bytewise");

    public:
        Cells() = default;
        ~Cells() { std::free(_Data); }
        Cells(const Cells&) = delete;
        Cells& operator=(const Cells&) = delete;

        T& operator[](std::size_t i) { return _Data[i]; }
        const T& operator[](std::size_t i) const { return _Data[i]; }
        T* data() { return _Data; }
        const T* data() const { return _Data; }
        std::size_t size() const { return _Size; }
        std::size_t capacity() const { return _Capacity; }
        // Room for count values in all; exactly that much when it has to grow, and then the
        // pages of a large new room are taken from the system at once, as they are about to be
        // written: one call instead of a fault on each page as the values come.
        void reserve(std::size_t count);
        // count more values (left as they are), growing geometrically when the room is short.
        void extend(std::size_t count)
        {
            if (_Size + count > _Capacity)
                grow(count);
            _Size += count;
        }
        void shrinkTo(std::size_t capacity);
        // No values, the room kept.
        void clear() { _Size = 0; }
        // Exactly the values of other, in room of exactly their number.
        void copyFrom(const Cells& other);

    private:
        void grow(std::size_t count);
        void resizeRoom(std::size_t capacity);

        T* _Data = nullptr;
        std::size_t _Size = 0;
        std::size_t _Capacity = 0;
    };

    std::size_t cellIndex(int row, int column) const
    {
        return static_cast<std::size_t>(row) * _Names.size() + static_cast<std::size_t>(column);
    }
    // A number cell's value as a float; false for a text, or a real the float cannot hold.
    static bool cellNumber(std::uint32_t cell, std::uint64_t bits, float& value);
    void beginCell();
    // On to the next cell of the row being built, or to a new row after its last.
    void nextCell()
    {
        if (++_Filled == static_cast<int>(_Names.size()))
            _Filled = 0;
    }
    // Appends a row, its cells not yet written.
    void extendRow();
    // Keeps a text where it never moves, for texts made or written after the table was built.
    std::uint32_t keep(const char* text, std::size_t length) const;
    void flushView() const;

    std::vector<std::string> _Names;
    RealText _RealText;
    mutable Cells<std::uint32_t> _Cells;
    Cells<std::uint64_t> _Values; // a real's bits or an integer, per cell
    Cells<char> _Pool; // texts stored while the table is built
    // Per column, the pool offset and length of the text last stored there: a text that repeats
    // the row above it is stored once.
    struct LastText {
        std::uint32_t offset = 0;
        std::size_t length = 0;
    };
    std::vector<LastText> _LastText;
    mutable std::vector<const char*> _Made;
    mutable std::vector<std::unique_ptr<char[]>> _Blocks;
    mutable std::size_t _BlockUsed = 0;
    mutable std::size_t _BlockBytes = 0;
    int _Rows = 0;
    int _Filled = 0; // cells of the row being built
    mutable DataRowCompact _View;
};

// The appends of every cell of a long read, kept where the reader can take them in line.
inline void DataTableCompact::extendRow()
{
    _Cells.extend(_Names.size());
    _Values.extend(_Names.size());
    ++_Rows;
}

inline void DataTableCompact::beginCell()
{
    // The row's cells are each written by the append that comes to them.
    if (_Filled == 0)
        extendRow();
}

inline void DataTableCompact::appendReal(double value)
{
    beginCell();
    putReal(cellIndex(_Rows - 1, _Filled), value);
    nextCell();
}

inline void DataTableCompact::appendInteger(long long value)
{
    beginCell();
    putInteger(cellIndex(_Rows - 1, _Filled), value);
    nextCell();
}

inline std::size_t DataTableCompact::beginRow()
{
    extendRow();
    return cellIndex(_Rows - 1, 0);
}
