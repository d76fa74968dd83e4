#include "view/menutabs/IndicesQuotationTableView.h"

IndicesQuotationTableView::IndicesQuotationTableView(QWidget* parent) : QTableWidget(parent) {}

IndicesQuotationTableView::~IndicesQuotationTableView() = default;
