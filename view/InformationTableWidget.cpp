#include "view/InformationTableWidget.h"

#include "model/DataRow.h"
#include "utilities/LogManager.h"
#include "utilities/NumberText.h"

#include <boost/lexical_cast.hpp>

#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>
#include <map>

InformationTableWidget::InformationTableWidget(QWidget* parent) : QTableWidget(parent) {}

InformationTableWidget::~InformationTableWidget() = default;

int InformationTableWidget::itemTextWidth(const QTableWidgetItem* item)
{
    if (item == nullptr)
        return 0;
    return QFontMetrics(item->font()).horizontalAdvance(item->text());
}

QString InformationTableWidget::columnLabel(const std::string& columnName)
{
    static const std::map<std::string, const char*> labels = {
        {"name", "Nazwa"},
        {"price", "Cena"},
        {"amount", "Kwota"},
        {"share_amount", "Ilość akcji"},
        {"in_dividend_date", "Data ustalenia"},
        {"dividend_pay_out_date", "Data wypłaty"},
        {"agm_date", "Data WZA"},
        {"date", "Data"},
        {"subscription_date", "Zapisy"},
        {"right_issue_date", "Data ustalenia PP"},
        {"quotation_date", "Data notowań"},
        {"payment_date", "Data zapłaty"},
        {"ratio", "Stosunek"},
        {"notes", "Uwagi"},
    };
    const auto found = labels.find(columnName);
    return QString::fromUtf8(found == labels.end() ? columnName.c_str() : found->second);
}

namespace {

// An amount or a price: the number itself, so that the column sorts by value; "-" (none given)
// and a text that is not a number stay as they came, the latter logged.
void setNumberCell(QTableWidgetItem& item, const std::string& column, const std::string& value)
{
    std::string compact;
    for (const char c : value)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            compact += c;
    if (compact == "-") {
        item.setText(QString::fromStdString(value));
        return;
    }
    try {
        item.setData(Qt::DisplayRole, boost::lexical_cast<float>(compact));
    } catch (const boost::bad_lexical_cast& error) {
        Dazorez::LogManager::instance()->log(
            std::string(column == "amount" ? "Błąd podczas wczytywania informacji (kwoty): "
                                           : "Błąd podczas wczytywania informacji (ceny): ")
            + error.what());
        item.setText(QString::fromStdString(value));
    }
}

} // namespace

void InformationTableWidget::setDataTable(const DataTablePtr& table)
{
    if (!table || table->size() == 0)
        return;
    setUpdatesEnabled(false);
    // Cells are written by row and column index: a sort in between would move rows under the
    // writer and mix records, so sorting waits until the table is whole.
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);

    const int rows = table->size();
    const int columns = table->columnCount();
    if (rowCount() != rows)
        setRowCount(rows);
    if (columnCount() != columns)
        setColumnCount(columns);

    for (int c = 0; c < columns; ++c) {
        const QString label = columnLabel(table->getColumnName(c));
        if (QTableWidgetItem* header = horizontalHeaderItem(c))
            header->setText(label);
        else
            setHorizontalHeaderItem(c, new QTableWidgetItem(label));
    }

    for (int c = 0; c < columns; ++c) {
        const std::string column = table->getColumnName(c);
        int width = itemTextWidth(horizontalHeaderItem(c));
        for (int r = 0; r < rows; ++r) {
            QTableWidgetItem* cell = item(r, c);
            if (!cell) {
                cell = new QTableWidgetItem();
                if (column == "name") {
                    QFont bold = cell->font();
                    bold.setWeight(75);
                    cell->setFont(bold);
                    cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                } else {
                    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                }
                setItem(r, c, cell);
            }
            const DataRow& row = *static_cast<const DataTable&>(*table).row(r);
            const std::string& value = row[column];
            if (column == "amount" || column == "price")
                setNumberCell(*cell, column, value);
            else if (column == "share_amount")
                cell->setText(Dazorez::shownNumberText(value));
            else
                cell->setText(QString::fromStdString(value));
            cell->setFlags(Qt::ItemIsEnabled);
            width = std::max(width, itemTextWidth(cell));
        }
        setColumnWidth(c, width + 20);
    }

    resizeRowsToContents();
    setSortingEnabled(sorting);
    setUpdatesEnabled(true);
}
