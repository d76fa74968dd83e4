#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

class QDateEdit;
class QLabel;

namespace Dazorez {

// What the dialogs that remove a take profit or a stop loss share: the instruments that have
// one in the chosen portfolio, the stored record of the chosen one with the profit its sale
// would bring, and the removal of the record together with its alert.
class RemovePortfolioOrderDialog : public PortfolioDialogFrame
{
    Q_OBJECT
public:
    void clearInputs() override;

public slots:
    void removeButtonClicked();
    void shareSelectionChanged(const QString& currentText);
    void calcWorth();
    void calcRateOfProfit();

protected:
    enum class Kind { TakeProfit, StopLoss };
    RemovePortfolioOrderDialog(QWidget* parent, const std::string& receiverName, Kind kind);
    // Wires the form that the dialog has just set up on itself.
    void initializeOrderForm();

    DataTablePtr shareListRows(const std::string& portfolio) override;
    // The instrument list follows the stored instructions of the portfolio shown.
    void instructionListChanged(const std::string& portfolio) { refreshShareList(portfolio); }
    void refillStarts() override { clearInputs(); }
    void refillEnded() override {}

private:
    DataTablePtr storedRecords(const std::string& name, const std::string& ticker, const std::string& portfolio,
                               const std::string& source) const;
    // Empties the record's fields and shows the zero summary; the quick search stays.
    void clearRecordFields();

    Kind _Kind;
    QDateEdit* _Date = nullptr;
    QLineEdit* _Price = nullptr;
    QLineEdit* _Amount = nullptr;
    QLineEdit* _Worth = nullptr;
    QLineEdit* _Commission = nullptr;
    QLineEdit* _PercentCommission = nullptr;
    QLabel* _ProfitBeforeTax = nullptr;
    QLabel* _PercentProfitBeforeTax = nullptr;
    QLabel* _Profit = nullptr;
    QLabel* _PercentProfit = nullptr;
};

} // namespace Dazorez
