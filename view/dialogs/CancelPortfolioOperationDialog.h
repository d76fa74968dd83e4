#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

#include "ui_CancelPortfolioOperationDialog.h"

namespace Dazorez {

// Lists the chosen portfolio's transactions and cancels the chosen one after a question; the
// store recomputes the holding, or refuses a cancellation that would leave it negative.
class CancelPortfolioOperationDialog : public PortfolioDialogFrame, public Ui::CancelPortfolioOperationDialog
{
    Q_OBJECT
public:
    explicit CancelPortfolioOperationDialog(QWidget* parent = nullptr);

    // Whether an operation was cancelled since the dialog was last shown.
    bool cancelledAny() const { return _CancelledAny; }
    // The stored id of the operation in a row of the table.
    std::string operationIdAt(int row) const;

public slots:
    void cancelOperationClicked();
    // Reads the chosen portfolio's transactions again.
    void refillOperations();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onPortfolioChanged(Vuz::MessagePtr message);

    bool _CancelledAny = false;
};

} // namespace Dazorez
