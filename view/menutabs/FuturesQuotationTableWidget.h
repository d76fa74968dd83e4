#pragma once

#include <QTableWidget>

namespace Dazorez {

// The quotation table of one kind of futures contracts on the quotations page. The page's form
// places it; the quotation tab fills it.
class FuturesQuotationTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit FuturesQuotationTableWidget(QWidget* parent);
    ~FuturesQuotationTableWidget() override;
};

} // namespace Dazorez
