#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

namespace Dazorez {

// Opened from the portfolio page; shows the frame shared with the other portfolio dialogs.
class CashOperationDialog : public PortfolioDialogFrame
{
    Q_OBJECT
public:
    explicit CashOperationDialog(QWidget* parent = nullptr);

    // 0 payment, 1 payout.
    void setInitialPayment(bool initial) { _InitialPayment = initial; }
    void setOperationType(int type) { _OperationType = type; }
    void setAvailableCash(float cash) { _AvailableCash = cash; }
    bool initialPayment() const { return _InitialPayment; }
    int operationType() const { return _OperationType; }
    float availableCash() const { return _AvailableCash; }

private:
    bool _InitialPayment = false;
    int _OperationType = 0;
    float _AvailableCash = 0.0f;
};

} // namespace Dazorez
