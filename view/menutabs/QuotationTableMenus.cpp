#include "view/menutabs/FuturesQuotationTableWidget.h"
#include "view/menutabs/IndicesQuotationTableView.h"
#include "view/menutabs/QuotationTableView.h"

#include <QMouseEvent>

// The context menus of the quotation tables and the plot-icon click are not written yet: until
// they are, the menu entries do nothing and a click only selects, as in any table.

namespace Dazorez {

void QuotationTableView::quotationTableContextMenu(QPoint) {}
void QuotationTableView::addToWatch(bool) {}
void QuotationTableView::removeFromWatch(bool) {}
void QuotationTableView::addToSet(QString) {}
void QuotationTableView::removeFromSet(QString) {}
void QuotationTableView::moveToSet() {}
void QuotationTableView::addToPortfolio(QString) {}
void QuotationTableView::removeFromPortfolio(QString) {}
void QuotationTableView::moveToPortfolio() {}
void QuotationTableView::mouseReleaseEvent(QMouseEvent* event) { QTableWidget::mouseReleaseEvent(event); }

void FuturesQuotationTableWidget::quotationTableContextMenu(QPoint) {}
void FuturesQuotationTableWidget::addToWatch(bool) {}
void FuturesQuotationTableWidget::removeFromWatch(bool) {}
void FuturesQuotationTableWidget::addToSet(QString) {}
void FuturesQuotationTableWidget::removeFromSet(QString) {}
void FuturesQuotationTableWidget::mouseReleaseEvent(QMouseEvent* event) { QTableWidget::mouseReleaseEvent(event); }

} // namespace Dazorez

void IndicesQuotationTableView::quotationTableContextMenu(QPoint) {}
void IndicesQuotationTableView::addToWatch(bool) {}
void IndicesQuotationTableView::removeFromWatch(bool) {}
void IndicesQuotationTableView::addToSet(QString) {}
void IndicesQuotationTableView::removeFromSet(QString) {}
void IndicesQuotationTableView::mouseReleaseEvent(QMouseEvent* event) { QTableWidget::mouseReleaseEvent(event); }
