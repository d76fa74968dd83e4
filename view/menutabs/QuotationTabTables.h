#pragma once

#include "model/DataTable.h"
#include "view/menutabs/FundsQuotationTableWidget.h"
#include "view/menutabs/FuturesQuotationTableWidget.h"
#include "view/menutabs/IndicesQuotationTableView.h"
#include "view/menutabs/QuotationTableView.h"

#include <QString>

#include <string>

namespace Dazorez {

// The quotation tab's calls into its tables. A page without a table (an inner tab widget with no
// page yet) passes null, which changes nothing.
void fillQuotationTable(QuotationTableView* table, const DataTablePtr& rows, const std::string& marketKey);
void updateSingleQuotation(QuotationTableView* table, const std::string& name, const std::string& ticker,
                           const std::string& source);
void fillIndicesTable(IndicesQuotationTableView* table, const DataTablePtr& rows, bool showPlotIcon);
void fillFuturesTable(FuturesQuotationTableWidget* table, const DataTablePtr& rows);
void fillFundsTable(FundsQuotationTableWidget* table, const DataTablePtr& rows);
// The row filter of whichever quotation table class the widget is; an empty text shows every row.
void filterQuotationTableWidget(QWidget* table, const QString& text);

} // namespace Dazorez
