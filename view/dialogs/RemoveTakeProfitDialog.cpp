#include "view/dialogs/RemoveTakeProfitDialog.h"

#include "controller/QuotationDataServer.h"
#include "vuz/events/NameEvents.h"

namespace Dazorez {

RemoveTakeProfitDialog::RemoveTakeProfitDialog(QWidget* parent) : PortfolioDialogFrame(parent, "RemoveTakeProfitDialog")
{
    setWindowTitle(QString::fromUtf8("Usuń take profit"));
    buildFrameForm(true);
    listen<EvtTakeProfitListChanged>(&RemoveTakeProfitDialog::onListChanged);
}

DataTablePtr RemoveTakeProfitDialog::shareListRows(const std::string& portfolio)
{
    return QuotationDataServer::instance()->getTakeProfitInstruments(portfolio);
}

void RemoveTakeProfitDialog::onListChanged(Vuz::MessagePtr message)
{
    refreshShareList(static_cast<const EvtTakeProfitListChanged&>(*message).getName());
}

} // namespace Dazorez
