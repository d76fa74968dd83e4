#pragma once

#include "model/DataTable.h"

#include <QString>
#include <QTableWidget>

namespace Dazorez {

// The valuation table of one kind of investment or pension funds on the quotations page: the
// unit value and its changes over several periods. The page's form places it; the quotation tab
// fills it.
class FundsQuotationTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit FundsQuotationTableWidget(QWidget* parent);
    ~FundsQuotationTableWidget() override;

    // Shows the query result by position; an empty result changes nothing. Throws on a value or
    // change that is not a number.
    void fillTable(DataTablePtr table);
    // Shows the rows whose name contains the text anywhere, ignoring case.
    void filterTable(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    DataTablePtr _TableData;
};

} // namespace Dazorez
