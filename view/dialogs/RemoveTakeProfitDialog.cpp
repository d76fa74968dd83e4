#include "view/dialogs/RemoveTakeProfitDialog.h"

#include "vuz/events/NameEvents.h"

namespace Dazorez {

RemoveTakeProfitDialog::RemoveTakeProfitDialog(QWidget* parent)
    : RemovePortfolioOrderDialog(parent, "RemoveTakeProfitDialog", Kind::TakeProfit)
{
    setupUi(this);
    initializeOrderForm();
    subscribe<EvtTakeProfitListChanged>(&RemoveTakeProfitDialog::onTakeProfitListChanged);
}

void RemoveTakeProfitDialog::onTakeProfitListChanged(Vuz::MessagePtr message)
{
    instructionListChanged(static_cast<const EvtTakeProfitListChanged&>(*message).getName());
}

} // namespace Dazorez
