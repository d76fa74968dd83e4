#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

class QDateEdit;

namespace Dazorez {

// What the cash and the dividend dialog share: only a portfolio that handles cash can be chosen,
// and choosing one by the tab puts the date of its first transaction into the date field.
class PortfolioCashDialog : public PortfolioDialogFrame
{
    Q_OBJECT
public:
    void selectPortfolio(const std::string& name) override;
    // The portfolio last taken by selectPortfolio or by the user's choice.
    const std::string& takenPortfolio() const { return _CurrentPortfolio; }

public slots:
    void currentPortfolioChanged();

protected:
    PortfolioCashDialog(QWidget* parent, const std::string& receiverName);
    void attachCashForm(QComboBox* portfolios, QDateEdit* date);
    // A newly taken portfolio; the cash dialog reads its balance.
    virtual void portfolioTaken(const std::string&) {}
    // The description may be at most 128 characters long; false after telling the user.
    static bool checkDescription(const QString& description);

    QDateEdit* _DateEdit = nullptr;

private:
    std::string _CurrentPortfolio;
};

} // namespace Dazorez
