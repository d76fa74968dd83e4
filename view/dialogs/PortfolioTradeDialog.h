#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

#include "ui_PortfolioTradeForm.h"

#include <memory>

namespace Dazorez {

class PortfolioOperation;

// The buy and the sell dialog: an instrument of the chosen portfolio's list, the date, price,
// amount, commission and notes of one operation, stored when confirmed.
class PortfolioTradeDialog : public PortfolioDialogFrame, public Ui::PortfolioTradeForm
{
    Q_OBJECT
public:
    void clearInputs() override;
    // Makes the instrument current in the list (nothing when the list does not hold it).
    void setStock(const std::string& name, const std::string& ticker, const std::string& source);

public slots:
    // The close of the chosen instrument on the operation's date, when one is stored.
    void fetchPrice();
    // Checks the fields and stores the operation; the dialog closes only when it was stored.
    void store();

protected:
    PortfolioTradeDialog(QWidget* parent, const std::string& receiverName, int operationType);
    // What the store must do after the operation went in.
    virtual void afterStored(const PortfolioOperation&) {}

private:
    int _OperationType;
};

} // namespace Dazorez
