#pragma once

#include "view/dialogs/RemovePortfolioOrderDialog.h"

#include "ui_RemoveTakeProfitDialog.h"

namespace Dazorez {

// Removes the take profit of a position together with the alert that watches it.
class RemoveTakeProfitDialog : public RemovePortfolioOrderDialog, public Ui::RemoveTakeProfitDialog
{
    Q_OBJECT
public:
    explicit RemoveTakeProfitDialog(QWidget* parent = nullptr);

private:
    void onTakeProfitListChanged(Vuz::MessagePtr message);
};

} // namespace Dazorez
