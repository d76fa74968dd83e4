#pragma once

#include <QTableWidget>

namespace Dazorez {

// The valuation table of one kind of investment or pension funds on the quotations page. The
// page's form places it; the quotation tab fills it.
class FundsQuotationTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit FundsQuotationTableWidget(QWidget* parent);
    ~FundsQuotationTableWidget() override;
};

} // namespace Dazorez
