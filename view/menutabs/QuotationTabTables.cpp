#include "view/menutabs/QuotationTabTables.h"

namespace Dazorez {

void fillQuotationTable(QuotationTableView* table, const DataTablePtr& rows, const std::string& marketKey)
{
    if (table)
        table->updateRow(rows, marketKey);
}

void updateSingleQuotation(QuotationTableView* table, const std::string& name, const std::string& ticker,
                           const std::string& source)
{
    if (table)
        table->updateSingleQuotation(name, ticker, source);
}

void fillIndicesTable(IndicesQuotationTableView* table, const DataTablePtr& rows, bool showPlotIcon)
{
    if (table)
        table->fillTable(rows, showPlotIcon);
}

void fillFuturesTable(FuturesQuotationTableWidget* table, const DataTablePtr& rows)
{
    if (table)
        table->fillTable(rows);
}

void fillFundsTable(FundsQuotationTableWidget* table, const DataTablePtr& rows)
{
    if (table)
        table->fillTable(rows);
}

void filterQuotationTableWidget(QWidget* table, const QString& text)
{
    if (auto* quotations = qobject_cast<QuotationTableView*>(table))
        quotations->filterTable(text);
    else if (auto* indices = qobject_cast<IndicesQuotationTableView*>(table))
        indices->filterTable(text);
    else if (auto* futures = qobject_cast<FuturesQuotationTableWidget*>(table))
        futures->filterTable(text);
}

} // namespace Dazorez
