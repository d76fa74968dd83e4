#include "view/menutabs/FundsQuotationTableWidget.h"

#include "view/menutabs/QuotationTableFill.h"
#include "view/menutabs/QuotationTableWidgetItem.h"

#include <map>
#include <vector>

namespace Dazorez {

using namespace QuotationTables;

namespace {

QString fundsHeader(const std::string& column)
{
    static const HeaderTexts headers = {
        {"name", QString::fromUtf8("Nazwa")},
        {"current_price", QString::fromUtf8("Wartość")},
        {"percentage_change_1d", QString::fromUtf8("1D")},
        {"percentage_change_7d", QString::fromUtf8("7D")},
        {"percentage_change_1m", QString::fromUtf8("1M")},
        {"percentage_change_3m", QString::fromUtf8("3M")},
        {"percentage_change_12m", QString::fromUtf8("12M")},
        {"percentage_change_24m", QString::fromUtf8("24M")},
        {"percentage_change_beginning", QString::fromUtf8("Od początku")},
        {"date", QString::fromUtf8("Aktualizacja")},
    };
    return headerText(headers, column);
}

bool isPercentColumn(const std::string& column)
{
    return column.compare(0, 18, "percentage_change_") == 0;
}

} // namespace

FundsQuotationTableWidget::FundsQuotationTableWidget(QWidget* parent) : QTableWidget(parent)
{
    setMouseTracking(true);
}

FundsQuotationTableWidget::~FundsQuotationTableWidget() = default;

void FundsQuotationTableWidget::fillTable(DataTablePtr table)
{
    if (!table || table->size() == 0)
        return;

    FillScope scope(*this);
    const int rows = table->size();
    if (rows != rowCount())
        setRowCount(rows);
    _TableData = table;
    const int columns = table->columnCount();
    if (columns != columnCount())
        setColumnCount(columns);
    std::vector<std::string> names;
    for (int c = 0; c < columns; ++c) {
        names.push_back(table->getColumnName(c));
        setHeaderText(*this, c, fundsHeader(names.back()));
    }

    for (int c = 0; c < columns; ++c) {
        const std::string& column = names[c];
        ColumnWidth width(horizontalHeaderItem(c));
        for (int r = 0; r < rows; ++r) {
            const DataRow& row = *table->row(r);
            auto* cell = dynamic_cast<QuotationTableWidgetItem*>(item(r, c));
            if (cell == nullptr) {
                Qt::Alignment alignment = Qt::AlignRight;
                if (column == "name")
                    alignment = Qt::AlignLeft;
                else if (column == "date")
                    alignment = Qt::AlignHCenter;
                cell = newCell(column == "name" || column == "current_price", alignment);
                setItem(r, c, cell);
            }

            const std::string& value = row[column];
            if (column == "current_price") {
                const std::string& day = row["percentage_change_1d"];
                cell->setForeground(day.empty() ? black() : changeColour(static_cast<float>(toNumber(day))));
            }
            if (isPercentColumn(column)) {
                // A missing change clears the cell: rows are matched by position, so whatever it
                // held belonged to another fund.
                if (value.empty()) {
                    cell->setText(QString());
                } else {
                    const double change = toNumber(value);
                    cell->setData(Qt::DisplayRole, change);
                    cell->setForeground(changeColour(change));
                }
                cell->_IsPercent = true;
                if (column == "percentage_change_1d")
                    cell->_Precision = 2;
            } else if (column == "name" || column == "date" || value.empty()) {
                cell->setText(QString::fromStdString(value));
            } else {
                cell->setData(Qt::DisplayRole, toNumber(value));
            }
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            width.add(cell);
        }
        setColumnWidth(c, width.width());
    }
    resizeRowsToContents();
}

void FundsQuotationTableWidget::filterTable(const QString& text)
{
    filterRows(*this, [this, &text](int row) { return cellText(*this, row, 0).contains(text, Qt::CaseInsensitive); });
}

void FundsQuotationTableWidget::keyPressEvent(QKeyEvent* event)
{
    if (movesInTable(*event)) {
        noteUserActivity();
        if (!moveRowByKey(*this, *event))
            QTableWidget::keyPressEvent(event);
    } else {
        passKeyToParent(*this, event);
    }
}

void FundsQuotationTableWidget::mouseMoveEvent(QMouseEvent*)
{
    noteUserActivity();
}

} // namespace Dazorez
