#pragma once

#include "view/dialogs/AddPortfolioOrderDialog.h"

#include "ui_AddTakeProfitDialog.h"

namespace Dazorez {

// Sets the take profit of a position held in a portfolio, stored with its alert.
class AddTakeProfitDialog : public AddPortfolioOrderDialog, public Ui::AddTakeProfitDialog
{
    Q_OBJECT
public:
    explicit AddTakeProfitDialog(QWidget* parent = nullptr);
};

} // namespace Dazorez
