#pragma once

#include "view/dialogs/PortfolioCashDialog.h"

#include "ui_CashOperationDialog.h"

namespace Dazorez {

// A payment into a portfolio's cash, a payout from it, or the initial payment asked for when
// the portfolio starts to handle cash.
class CashOperationDialog : public PortfolioCashDialog, public Ui::CashOperationDialog
{
    Q_OBJECT
public:
    explicit CashOperationDialog(QWidget* parent = nullptr);

    void setInitialPayment(bool initial);
    // 0 payment, 1 payout.
    void setOperationType(int type);
    void setAvailableCash(float cash) { _AvailableCash = cash; }
    bool initialPayment() const { return _InitialPayment; }
    int operationType() const { return _OperationType; }
    float availableCash() const { return _AvailableCash; }

public slots:
    void okClicked();

protected:
    void portfolioTaken(const std::string& portfolio) override;

private:
    bool _InitialPayment = false;
    int _OperationType = 0;
    float _AvailableCash = 0.0f;
};

} // namespace Dazorez
