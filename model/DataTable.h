#pragma once

#include "model/DataRow.h"

#include <memory>
#include <string>
#include <vector>

// A list of rows: every query result and most tables handed between the parts of the program.
// Filled by one thread, then read; it is not locked. Rows may move when rows are added or
// reserved, so pointers into a table stay valid only until then.
class DataTable
{
public:
    DataTable();
    virtual ~DataTable();

    virtual DataRow* addRow();
    virtual int size() const;
    // The widest row's column count; 0 for an empty table.
    virtual int columnCount() const;
    virtual void reserve(int rows);
    // The name at that position in the first row of the table's full width; empty for no rows.
    virtual std::string getColumnName(int column) const;
    // The caller passes an index below size(); nothing is checked.
    virtual const DataRow* row(int index) const;
    virtual DataRow* row(int index);

protected:
    std::vector<DataRow> _Rows;
};

typedef std::shared_ptr<DataTable> DataTablePtr;
