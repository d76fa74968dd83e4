#include "view/dialogs/RemoveTakeProfitDialog.h"

namespace Dazorez {

RemoveTakeProfitDialog::RemoveTakeProfitDialog(QWidget* parent)
    : RemovePortfolioOrderDialog(parent, "RemoveTakeProfitDialog", Kind::TakeProfit)
{
    setupUi(this);
    initializeOrderForm();
}

} // namespace Dazorez
