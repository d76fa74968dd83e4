#include "view/menutabs/QuotationTabTables.h"

namespace Dazorez {

void fillQuotationTable(QuotationTableView* table, const DataTablePtr& rows, const std::string& marketKey)
{
}

void updateSingleQuotation(QuotationTableView* table, const std::string& name, const std::string& ticker,
                           const std::string& source)
{
}

void fillIndicesTable(IndicesQuotationTableView* table, const DataTablePtr& rows, bool showPlotIcon)
{
}

void fillFuturesTable(FuturesQuotationTableWidget* table, const DataTablePtr& rows)
{
}

void fillFundsTable(FundsQuotationTableWidget* table, const DataTablePtr& rows)
{
}

void filterQuotationTableWidget(QWidget* table, const QString& text)
{
}

} // namespace Dazorez
