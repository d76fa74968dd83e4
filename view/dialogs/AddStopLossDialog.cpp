#include "view/dialogs/AddStopLossDialog.h"

namespace Dazorez {

AddStopLossDialog::AddStopLossDialog(QWidget* parent)
    : AddPortfolioOrderDialog(parent, "AddStopLossDialog", Kind::StopLoss)
{
    setupUi(this);
    initializeOrderForm();
}

} // namespace Dazorez
