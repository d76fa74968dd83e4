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
    // The price of the chosen instrument on the operation's date: its close, topped up from the
    // service when missing, or the intraday price of that day.
    void fetchPrice();
    // The commission of the options' standard rate for the price and amount, never below their minimum.
    void proposeCommission();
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
