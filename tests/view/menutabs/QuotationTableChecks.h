#pragma once

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include "model/DataTable.h"

#include <QColor>
#include <QStringList>
#include <QTableWidget>

#include <memory>
#include <string>
#include <vector>

// What the tests of the quotation tables read off a table, and the clock they set.
namespace Dazorez::test::QuotationTableChecks {

// Qt's Polish locale groups digits with a no-break space.
inline const QChar Group(0x00A0);
inline const QColor Black(0, 0, 0);
inline const QColor Grey(0x80, 0x80, 0x80);
inline const QColor Red(0xFF, 0, 0);
inline const QColor Green(0, 0x80, 0);

// Warsaw is an hour ahead of UTC in December; 2026-12-08 is a Tuesday.
inline boost::posix_time::ptime warsaw(int day, int hour, int minute = 0, int second = 0)
{
    return boost::posix_time::ptime(boost::gregorian::date(2026, 12, day),
                                    boost::posix_time::time_duration(hour - 1, minute, second));
}

inline QStringList headers(const QTableWidget& table)
{
    QStringList texts;
    for (int c = 0; c < table.columnCount(); ++c)
        texts << (table.horizontalHeaderItem(c) ? table.horizontalHeaderItem(c)->text() : "<none>");
    return texts;
}

inline QString text(const QTableWidget& table, int row, int column)
{
    return table.item(row, column) ? table.item(row, column)->text() : "<none>";
}

inline QColor colour(const QTableWidget& table, int row, int column)
{
    return table.item(row, column)->foreground().color();
}

// A query result whose rows give their values in the order of the column names.
inline DataTablePtr rowsByPosition(const std::vector<std::string>& columns,
                                   const std::vector<std::vector<std::string>>& rows)
{
    auto table = std::make_shared<DataTable>();
    for (const auto& values : rows) {
        DataRow* row = table->addRow();
        for (size_t c = 0; c < columns.size(); ++c)
            (*row)[columns[c]] = values[c];
    }
    return table;
}

// A quotation table without a parent, sortable, with the rows it keeps in view.
template <class Table>
class Shown : public Table
{
public:
    Shown() : Table(nullptr) { this->setSortingEnabled(true); }
    using Table::_TableData;
};

} // namespace Dazorez::test::QuotationTableChecks
