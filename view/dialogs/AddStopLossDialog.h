#pragma once

#include "view/dialogs/AddPortfolioOrderDialog.h"

#include "ui_AddStopLossDialog.h"

namespace Dazorez {

// Sets the stop loss of a position held in a portfolio, stored with its alert.
class AddStopLossDialog : public AddPortfolioOrderDialog, public Ui::AddStopLossDialog
{
    Q_OBJECT
public:
    explicit AddStopLossDialog(QWidget* parent = nullptr);
};

} // namespace Dazorez
