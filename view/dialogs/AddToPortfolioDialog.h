#pragma once

#include "view/dialogs/PortfolioTradeDialog.h"

namespace Dazorez {

// The buy: every share, NewConnect share, ETF and futures contract can be bought.
class AddToPortfolioDialog : public PortfolioTradeDialog
{
    Q_OBJECT
public:
    explicit AddToPortfolioDialog(QWidget* parent = nullptr);

protected:
    DataTablePtr shareListRows(const std::string& portfolio) override;

private:
    void onInstrumentListChanged(Vuz::MessagePtr message);
};

} // namespace Dazorez
