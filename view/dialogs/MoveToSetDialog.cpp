#include "view/dialogs/MoveToSetDialog.h"

#include "controller/dataserver/QuotationDataServer.h"

namespace Dazorez {

MoveToSetDialog::MoveToSetDialog(QWidget* parent) : MoveInstrumentDialog(parent)
{
    setWindowTitle(QString::fromUtf8("Przenieś do innego koszyka"));
}

DataTablePtr MoveToSetDialog::lists()
{
    return QuotationDataServer::instance()->getSets();
}

bool MoveToSetDialog::holds(const std::string& list)
{
    return QuotationDataServer::instance()->isInSet(list, stockName(), stockTicker(), stockSource());
}

void MoveToSetDialog::moveBetween(const std::string& from, const std::string& to)
{
    QuotationDataServer::instance()->moveToSet(from, to, stockName(), stockTicker(), stockSource());
}

} // namespace Dazorez
