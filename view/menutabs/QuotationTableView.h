#pragma once

#include <QTableWidget>

namespace Dazorez {

// A quotation table of the quotations page: one row per instrument of a market or list with its
// latest session quotation. The page's form places it; the quotation tab fills it.
class QuotationTableView : public QTableWidget
{
    Q_OBJECT
public:
    explicit QuotationTableView(QWidget* parent);
    ~QuotationTableView() override;
};

} // namespace Dazorez
