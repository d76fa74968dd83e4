#pragma once

#include <QTableWidget>

// The quotation table of the Polish and world indices on the quotations page. The page's form
// places it; the quotation tab fills it.
class IndicesQuotationTableView : public QTableWidget
{
    Q_OBJECT
public:
    explicit IndicesQuotationTableView(QWidget* parent);
    ~IndicesQuotationTableView() override;
};
