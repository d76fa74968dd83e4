#include "view/dialogs/RemoveStopLossDialog.h"

#include "controller/QuotationDataServer.h"
#include "vuz/events/NameEvents.h"

namespace Dazorez {

RemoveStopLossDialog::RemoveStopLossDialog(QWidget* parent) : PortfolioDialogFrame(parent, "RemoveStopLossDialog")
{
    setWindowTitle(QString::fromUtf8("Usuń stop loss"));
    buildFrameForm(true);
    listen<EvtStopLossListChanged>(&RemoveStopLossDialog::onListChanged);
}

DataTablePtr RemoveStopLossDialog::shareListRows(const std::string& portfolio)
{
    return QuotationDataServer::instance()->getStopLossInstruments(portfolio);
}

void RemoveStopLossDialog::onListChanged(Vuz::MessagePtr message)
{
    refreshShareList(static_cast<const EvtStopLossListChanged&>(*message).getName());
}

} // namespace Dazorez
