#include "view/dialogs/RemoveStopLossDialog.h"

#include "vuz/events/NameEvents.h"

namespace Dazorez {

RemoveStopLossDialog::RemoveStopLossDialog(QWidget* parent)
    : RemovePortfolioOrderDialog(parent, "RemoveStopLossDialog", Kind::StopLoss)
{
    setupUi(this);
    initializeOrderForm();
    subscribe<EvtStopLossListChanged>(&RemoveStopLossDialog::onStopLossListChanged);
}

void RemoveStopLossDialog::onStopLossListChanged(Vuz::MessagePtr message)
{
    instructionListChanged(static_cast<const EvtStopLossListChanged&>(*message).getName());
}

} // namespace Dazorez
