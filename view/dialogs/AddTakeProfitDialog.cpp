#include "view/dialogs/AddTakeProfitDialog.h"

namespace Dazorez {

AddTakeProfitDialog::AddTakeProfitDialog(QWidget* parent)
    : AddPortfolioOrderDialog(parent, "AddTakeProfitDialog", Kind::TakeProfit)
{
    setupUi(this);
    initializeOrderForm();
}

} // namespace Dazorez
