#include "view/menutabs/QuotationTableFill.h"

#include "model/DataTable.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/WarsawTime.h"
#include "view/InformationTableWidget.h"
#include "view/menutabs/QuotationTableWidgetItem.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/lexical_cast.hpp>

#include <QCoreApplication>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QTableWidget>

#include <map>
#include <vector>

namespace Dazorez::QuotationTables {

QColor changeColour(double change)
{
    if (change < 0)
        return red();
    if (change > 0)
        return darkGreen();
    return black();
}

double toNumber(const std::string& text)
{
    return boost::lexical_cast<double>(text);
}

long long toWholeNumber(const std::string& text)
{
    long long whole = 0;
    if (boost::conversion::try_lexical_convert(text, whole))
        return whole;
    return static_cast<long long>(toNumber(text));
}

bool isCurrent(const std::string& date, const boost::posix_time::ptime& now,
               const boost::posix_time::time_duration& cutoff)
{
    const boost::gregorian::date day = boost::gregorian::from_simple_string(date);
    if (day.is_not_a_date())
        throw boost::bad_lexical_cast();
    const boost::gregorian::date today = now.date();
    if (day == today)
        return true;
    const long diff = (today - day).days();
    switch (today.day_of_week().as_number()) {
    case 6:
        return diff <= 1;
    case 0:
        return diff <= 2;
    default:
        return diff == 1 && now.time_of_day() <= cutoff;
    }
}

QString headerText(const HeaderTexts& headers, const std::string& column)
{
    const auto found = headers.find(column);
    return found != headers.end() ? found->second : QString::fromStdString(column);
}

QuotationTableWidgetItem* newCell(bool bold, Qt::Alignment alignment)
{
    auto* cell = new QuotationTableWidgetItem;
    if (bold) {
        QFont font = cell->font();
        font.setWeight(QFont::Bold);
        cell->setFont(font);
    }
    cell->setTextAlignment(int(alignment | Qt::AlignVCenter));
    return cell;
}

QString cellText(const QTableWidget& table, int row, int column)
{
    const QTableWidgetItem* cell = table.item(row, column);
    return cell ? cell->text() : QString();
}

void setHeaderText(QTableWidget& table, int column, const QString& text)
{
    if (QTableWidgetItem* header = table.horizontalHeaderItem(column))
        header->setText(text);
    else
        table.setHorizontalHeaderItem(column, new QTableWidgetItem(text));
}

void noteUserActivity()
{
    ApplicationStatus::instance()->setUserActivity();
}

void filterRows(QTableWidget& table, const std::function<bool(int row)>& shown)
{
    for (int row = 0; row < table.rowCount(); ++row)
        table.setRowHidden(row, !shown(row));
    noteUserActivity();
}

bool movesInTable(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return (event.modifiers() & ~(Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    default:
        return false;
    }
}

namespace {

// The first row from `from` on, going by `step`, that the filter shows; -1 for none.
int shownRowFrom(const QTableWidget& table, int from, int step)
{
    for (int row = from; row >= 0 && row < table.rowCount(); row += step)
        if (!table.isRowHidden(row))
            return row;
    return -1;
}

// The row a page away, as the table's own page keys measure it: the row one viewport height
// below (or above) the current row's top, or the last (first) shown row past the end.
int rowAPageAway(const QTableWidget& table, int current, bool down)
{
    const int height = table.viewport()->height();
    const int top = table.rowViewportPosition(current);
    const int row = table.rowAt(down ? top + height : top - height);
    if (row < 0)
        return down ? shownRowFrom(table, table.rowCount() - 1, -1) : shownRowFrom(table, 0, 1);
    // A page shorter than the current row still moves one row.
    if (row == current)
        return shownRowFrom(table, down ? current + 1 : current - 1, down ? 1 : -1);
    return row;
}

bool selectable(const QTableWidget& table, int row, int column)
{
    const QTableWidgetItem* cell = table.item(row, column);
    return cell && (cell->flags() & Qt::ItemIsSelectable);
}

} // namespace

bool moveRowByKey(QTableWidget& table, const QKeyEvent& event)
{
    const int key = event.key();
    const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
    if (!across && key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown
        && key != Qt::Key_Home && key != Qt::Key_End)
        return false;
    const int first = shownRowFrom(table, 0, 1);
    if (first < 0)
        return true;
    const int last = shownRowFrom(table, table.rowCount() - 1, -1);
    const int current = table.currentRow();
    int row = first;
    if (key == Qt::Key_End) {
        row = last;
    } else if (current >= 0 && key != Qt::Key_Home) {
        int moved = current;
        switch (key) {
        case Qt::Key_Up:
            moved = shownRowFrom(table, current - 1, -1);
            break;
        case Qt::Key_Down:
            moved = shownRowFrom(table, current + 1, 1);
            break;
        case Qt::Key_PageUp:
            moved = rowAPageAway(table, current, false);
            break;
        case Qt::Key_PageDown:
            moved = rowAPageAway(table, current, true);
            break;
        default:
            break;
        }
        // At either end the current row stays.
        row = moved >= 0 ? moved : current;
    }
    // Left and Right go to the next cell that can be selected; the icon cells cannot.
    int column = table.currentColumn();
    if (across && column >= 0) {
        const int step = key == Qt::Key_Left ? -1 : 1;
        for (int c = column + step; c >= 0 && c < table.columnCount(); c += step) {
            if (selectable(table, row, c)) {
                column = c;
                break;
            }
        }
    }
    if (column < 0 || !selectable(table, row, column)) {
        column = 0;
        for (int c = 0; c < table.columnCount(); ++c) {
            if (selectable(table, row, c)) {
                column = c;
                break;
            }
        }
    }
    // A table that lets no row be selected only moves its current cell.
    QItemSelectionModel::SelectionFlags command = QItemSelectionModel::NoUpdate;
    if (table.selectionMode() != QAbstractItemView::NoSelection)
        command = QItemSelectionModel::ClearAndSelect
            | (table.selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                          : QItemSelectionModel::NoUpdate);
    table.setCurrentCell(row, column, command);
    table.scrollTo(table.model()->index(row, column));
    return true;
}

void passKeyToParent(QTableWidget& table, QKeyEvent* event)
{
    if (QWidget* parent = table.parentWidget())
        QCoreApplication::sendEvent(parent, event);
}

FillScope::FillScope(QTableWidget& table) : _Table(table)
{
    _Table.setUpdatesEnabled(false);
    _Table.setSortingEnabled(false);
}

FillScope::~FillScope()
{
    _Table.setSortingEnabled(true);
    _Table.setUpdatesEnabled(true);
}

ColumnWidth::ColumnWidth(const QTableWidgetItem* header) : _Width(InformationTableWidget::itemTextWidth(header)) {}

void ColumnWidth::add(const QTableWidgetItem* cell)
{
    const int width = InformationTableWidget::itemTextWidth(cell);
    if (width > _Width) {
        _Width = width;
        _HeaderWidest = false;
    }
}

namespace {

QString intradayHeader(const std::string& column)
{
    static const HeaderTexts headers = {
        {"name", QString::fromUtf8("Nazwa")},
        {"maturity_date", QString::fromUtf8("Termin wykonania")},
        {"current_price", QString::fromUtf8("Wartość")},
        {"net_change", QString::fromUtf8("Zmiana")},
        {"percentage_change", QString::fromUtf8("Zmiana (%)")},
        {"open", QString::fromUtf8("Otw.")},
        {"high", QString::fromUtf8("Max")},
        {"low", QString::fromUtf8("Min")},
        {"date", QString::fromUtf8("Data")},
        {"time", QString::fromUtf8("Czas")},
    };
    return headerText(headers, column);
}

} // namespace

void fillIntradayTable(QTableWidget& table, DataTable& data, const IntradayTableRules& rules, const QIcon& plotIcon)
{
    FillScope scope(table);
    const int rows = data.size();
    if (rows != table.rowCount())
        table.setRowCount(rows);
    const int shift = rules.plotColumn ? 1 : 0;
    const int dataColumns = data.columnCount();
    if (dataColumns + shift != table.columnCount())
        table.setColumnCount(dataColumns + shift);
    std::vector<std::string> names;
    for (int d = 0; d < dataColumns; ++d)
        names.push_back(data.getColumnName(d));
    for (int c = 0; c < dataColumns + shift; ++c)
        setHeaderText(table, c, c < shift ? QString() : intradayHeader(names[c - shift]));

    const boost::posix_time::ptime now = warsawNow();
    if (rules.plotColumn) {
        for (int r = 0; r < rows; ++r) {
            auto* cell = dynamic_cast<QuotationTableWidgetItem*>(table.item(r, 0));
            if (cell == nullptr) {
                cell = new QuotationTableWidgetItem;
                cell->setIcon(plotIcon);
                cell->setFlags(Qt::ItemIsEnabled);
                table.setItem(r, 0, cell);
            }
            cell->setToolTip(QString::fromUtf8("Przejdź do analizy technicznej ")
                             + QString::fromStdString((*data.row(r))["name"]));
            cell->_RowIndex = r;
        }
        // The style's smallest section would make the icon column wider than it needs.
        if (table.horizontalHeader()->minimumSectionSize() > 23)
            table.horizontalHeader()->setMinimumSectionSize(23);
        table.setColumnWidth(0, 23);
    }

    for (int c = shift; c < dataColumns + shift; ++c) {
        const std::string& column = names[c - shift];
        const bool changeColumn = column == "current_price" || column == "net_change" || column == "percentage_change";
        const bool textColumn = column == "name" || column == "date" || column == "time" || column == "maturity_date";
        ColumnWidth width(table.horizontalHeaderItem(c));
        for (int r = 0; r < rows; ++r) {
            DataRow& stored = *data.row(r);
            const DataRow& row = stored;
            auto* cell = dynamic_cast<QuotationTableWidgetItem*>(table.item(r, c));
            if (cell == nullptr) {
                Qt::Alignment alignment = Qt::AlignRight;
                if (column == "name")
                    alignment = Qt::AlignLeft;
                else if (textColumn)
                    alignment = Qt::AlignHCenter;
                cell = newCell(column == "name" || column == "current_price" || column == "percentage_change", alignment);
                table.setItem(r, c, cell);
            }

            const std::string& date = row["date"];
            const bool current = date.empty() && rules.emptyDateIsCurrent ? true : isCurrent(date, now, rules.cutoff);
            QColor colour = current ? black() : darkGrey();
            if (changeColumn) {
                const std::string& change = row["percentage_change"];
                if (change.empty() && rules.emptyChangeIsBlack) {
                    colour = black();
                } else {
                    const float v = static_cast<float>(toNumber(change));
                    colour = changeColour(v);
                    const std::string& netChange = row["net_change"];
                    if (v < 0 && column == "net_change" && !netChange.empty() && netChange[0] != '-')
                        stored.set("net_change", "-" + netChange);
                }
            }
            cell->setForeground(colour);

            // An empty value clears the cell: rows are matched by position, so whatever it held
            // belonged to another instrument.
            const std::string& value = row[column];
            if (textColumn || value.empty())
                cell->setText(QString::fromStdString(value));
            else
                cell->setData(Qt::DisplayRole, toNumber(value));
            if (column == "percentage_change") {
                cell->_IsPercent = true;
                cell->_Precision = 2;
            }
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            width.add(cell);
        }
        table.setColumnWidth(c, width.width());
    }
    table.resizeRowsToContents();
}

} // namespace Dazorez::QuotationTables
