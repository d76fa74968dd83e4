#include "view/dialogs/RemoveStopLossDialog.h"

namespace Dazorez {

RemoveStopLossDialog::RemoveStopLossDialog(QWidget* parent)
    : RemovePortfolioOrderDialog(parent, "RemoveStopLossDialog", Kind::StopLoss)
{
    setupUi(this);
    initializeOrderForm();
}

} // namespace Dazorez
