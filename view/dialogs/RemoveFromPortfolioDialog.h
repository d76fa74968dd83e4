#pragma once

#include "view/dialogs/PortfolioTradeDialog.h"

namespace Dazorez {

// The sell: the positions of the chosen portfolio. A sale that leaves fewer units than a stop
// loss or take profit covers lowers that instruction to what is left, or removes it with nothing left.
class RemoveFromPortfolioDialog : public PortfolioTradeDialog
{
    Q_OBJECT
public:
    explicit RemoveFromPortfolioDialog(QWidget* parent = nullptr);

protected:
    void afterStored(const PortfolioOperation& sale) override;
};

} // namespace Dazorez
