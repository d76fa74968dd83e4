#include "view/menutabs/QuotationTableView.h"

namespace Dazorez {

QuotationTableView::QuotationTableView(QWidget* parent) : QTableWidget(parent) {}

QuotationTableView::~QuotationTableView() = default;

} // namespace Dazorez
