#include "view/menutabs/FundsQuotationTableWidget.h"

namespace Dazorez {

FundsQuotationTableWidget::FundsQuotationTableWidget(QWidget* parent) : QTableWidget(parent) {}

FundsQuotationTableWidget::~FundsQuotationTableWidget() = default;

} // namespace Dazorez
