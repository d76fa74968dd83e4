#pragma once

#include "model/DataTable.h"

#include <QTableWidget>

// The table of corporate actions in the news tab. Its text-width measure also sizes the columns
// of other tables of the program, which is why it asks nothing of the table it belongs to.
class InformationTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit InformationTableWidget(QWidget* parent = nullptr);
    ~InformationTableWidget() override;

    // Width in pixels of the item's text in the item's font (the default font when it has none
    // of its own); 0 for no item.
    static int itemTextWidth(const QTableWidgetItem* item);

    // Shows the rows of a corporate-action query: Polish headers by column name, amounts and
    // prices as numbers, each column as wide as its widest text. A table without rows leaves
    // what is shown.
    void setDataTable(const DataTablePtr& table);

    // The header label of a column of the corporate-action queries; other names stay as they are.
    static QString columnLabel(const std::string& columnName);
};
