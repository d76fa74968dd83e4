#include "view/menutabs/FuturesQuotationTableWidget.h"

namespace Dazorez {

FuturesQuotationTableWidget::FuturesQuotationTableWidget(QWidget* parent) : QTableWidget(parent) {}

FuturesQuotationTableWidget::~FuturesQuotationTableWidget() = default;

} // namespace Dazorez
