#pragma once

#include <boost/date_time/posix_time/ptime.hpp>

#include <QColor>
#include <QString>

#include <functional>
#include <map>
#include <string>

class DataTable;
class QIcon;
class QKeyEvent;
class QTableWidget;
class QTableWidgetItem;
class QuotationTableWidgetItem;

// What the quotation tables of the quotation tab share: colours, number reading, the age of a
// quotation, header and width handling and the row filter.
namespace Dazorez::QuotationTables {

inline QColor black() { return QColor(Qt::black); }
inline QColor darkGrey() { return QColor(Qt::darkGray); }
inline QColor red() { return QColor(Qt::red); }
inline QColor darkGreen() { return QColor(Qt::darkGreen); }

// Red below zero, dark green above, black at zero.
QColor changeColour(double change);

// The whole text must be a decimal number with a point; anything else (also "NULL" and the empty
// text) throws boost::bad_lexical_cast.
double toNumber(const std::string& text);
// Volumes and turnovers: 64 bits; a text with decimals is truncated toward zero.
long long toWholeNumber(const std::string& text);

// Whether a quotation dated `date` (year-month-day) is still the current one at `now`: one of
// today; over the weekend Friday's; on a working day the previous day's up to `cutoff` (time of
// day, inclusive). Throws when the date cannot be read.
bool isCurrent(const std::string& date, const boost::posix_time::ptime& now,
               const boost::posix_time::time_duration& cutoff);

// A column's header text by its data column's name; a name without one shows as it is.
using HeaderTexts = std::map<std::string, QString>;
QString headerText(const HeaderTexts& headers, const std::string& column);

QuotationTableWidgetItem* newCell(bool bold, Qt::Alignment alignment);
// The cell's text, or the empty text for no cell.
QString cellText(const QTableWidget& table, int row, int column);
// Writes into the column's header item, creating it when there is none.
void setHeaderText(QTableWidget& table, int column, const QString& text);

// Shows the rows the test accepts and hides the others; the user typed, so it counts as activity.
void filterRows(QTableWidget& table, const std::function<bool(int row)>& shown);
// Keys typed in a quotation table belong to the tab around it (typing starts its quick search),
// all but the keys that move in the table.
void passKeyToParent(QTableWidget& table, QKeyEvent* event);
// The arrows, PgUp, PgDn, Home and End, with or without Ctrl or Shift: what the user presses in a
// table to move through its rows, as in any other table.
bool movesInTable(const QKeyEvent& event);
// Up, Down, PgUp, PgDn, Home (the first row) and End (the last row), with or without Ctrl or Shift:
// the current row moves over the rows the filter shows and is selected with it, as a click on the
// row selects it; the current column stays, or goes to the row's first cell that can be selected.
// Left and Right move to the row's cell before or after, the row staying selected. False for any
// other key.
bool moveRowByKey(QTableWidget& table, const QKeyEvent& event);
void noteUserActivity();

// Switches painting and sorting off for a fill and both on again however the fill ends, so that
// rows stay where they are while their cells are written and the table sorts once at the end.
class FillScope
{
public:
    explicit FillScope(QTableWidget& table);
    ~FillScope();
    FillScope(const FillScope&) = delete;
    FillScope& operator=(const FillScope&) = delete;

private:
    QTableWidget& _Table;
};

// The width of a column fitted to its header and cells, as the indices, futures and funds tables
// size theirs: a little more room when the header is the widest text.
class ColumnWidth
{
public:
    explicit ColumnWidth(const QTableWidgetItem* header);
    void add(const QTableWidgetItem* cell);
    int width() const { return _Width + (_HeaderWidest ? 20 : 14); }

private:
    int _Width;
    bool _HeaderWidest = true;
};

// How the indices and the futures tables differ in their fill.
struct IntradayTableRules
{
    // A plot-icon column in front of the data columns.
    bool plotColumn;
    // The latest time of day at which the previous working day's quotation is still current.
    boost::posix_time::time_duration cutoff;
    // Without these rules an empty date or percentage change is a conversion failure.
    bool emptyDateIsCurrent;
    bool emptyChangeIsBlack;
};

// Writes the rows of an indices or futures query result into the table by position, with the
// plot icon, the colours of age and change and fitted column widths. Throws on a text that is
// not a number or a date; painting and sorting come back on all the same.
void fillIntradayTable(QTableWidget& table, DataTable& data, const IntradayTableRules& rules, const QIcon& plotIcon);

} // namespace Dazorez::QuotationTables
