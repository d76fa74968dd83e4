#pragma once

#include <map>
#include <string>
#include <vector>

// One row of a query result or of any table handed between parts of the program: text values
// addressed by column name or by position (the order in which the columns were added).
// The operations are virtual so that the pooled rows (DataRowMemPool, DataRowCompact) can stand
// in for it.
// The destructor is virtual like the operations: the row already carries its table of virtual
// functions, and a table destroying its rows must never run only the base's part of a view.
class DataRow
{
public:
    DataRow();
    DataRow(const DataRow& other);
    DataRow& operator=(const DataRow& other);
    // Tables of thousands of rows grow and merge by moving their rows, not copying every text.
    DataRow(DataRow&& other) noexcept;
    DataRow& operator=(DataRow&& other) noexcept;
    virtual ~DataRow();

    // By position: the caller passes a position below columnCount(); nothing is checked.
    virtual std::string& operator[](int index);
    // A missing column reads as the empty text and the row is left as it is.
    virtual const std::string& operator[](const std::string& name) const;
    // A missing column is added, empty, at the end of the row.
    virtual std::string& operator[](const std::string& name);
    virtual const char* get(int index);
    virtual const char* get(const std::string& name) const;
    virtual const char* get(const std::string& name);
    // Writes the column's value, adding a missing column as operator[] does.
    virtual void set(const std::string& name, const std::string& value);
    virtual void removeColumn(const std::string& name);
    virtual int columnCount() const;
    virtual std::string getColumnName(unsigned column) const;

protected:
    std::map<std::string, std::string> _Values;
    std::vector<std::string> _Indices;
};
