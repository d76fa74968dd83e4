#pragma once

#include "view/dialogs/RemovePortfolioOrderDialog.h"

#include "ui_RemoveStopLossDialog.h"

namespace Dazorez {

// Removes the stop loss of a position together with the alert that watches it.
class RemoveStopLossDialog : public RemovePortfolioOrderDialog, public Ui::RemoveStopLossDialog
{
    Q_OBJECT
public:
    explicit RemoveStopLossDialog(QWidget* parent = nullptr);

private:
    void onStopLossListChanged(Vuz::MessagePtr message);
};

} // namespace Dazorez
