#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

class QAbstractButton;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace Dazorez {

// What the take-profit and the stop-loss dialog share: the form that fetches a price and the
// amount held on a day, proposes the commission, estimates the sale's profit, and the checks
// that store a take profit or stop loss together with its alert.
class AddPortfolioOrderDialog : public PortfolioDialogFrame
{
    Q_OBJECT
public:
    void clearInputs() override;
    void resetProfitSummary();

public slots:
    void getPriceButtonClicked();
    void getAmountButtonClicked();
    void addButtonClicked();
    void calcWorth();
    void calcRateOfProfit();
    void setStandardOperationType(bool checked);

protected:
    enum class Kind { TakeProfit, StopLoss };
    AddPortfolioOrderDialog(QWidget* parent, const std::string& receiverName, Kind kind);
    // Wires the form that the dialog has just set up on itself.
    void initializeOrderForm();

private:
    Kind _Kind;
    QLineEdit* _Price = nullptr;
    QLineEdit* _Amount = nullptr;
    QLineEdit* _Worth = nullptr;
    QLineEdit* _Commission = nullptr;
    QLineEdit* _MinimumCommission = nullptr;
    QRadioButton* _Percent = nullptr;
    QRadioButton* _Standard = nullptr;
    QDateEdit* _Date = nullptr;
    QCheckBox* _InfoDialog = nullptr;
    QCheckBox* _Sound = nullptr;
    QCheckBox* _SellDialog = nullptr;
    QPlainTextEdit* _Notes = nullptr;
    QLabel* _ProfitBeforeTax = nullptr;
    QLabel* _PercentProfitBeforeTax = nullptr;
    QLabel* _Profit = nullptr;
    QLabel* _PercentProfit = nullptr;
};

} // namespace Dazorez
