#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

namespace Dazorez {

// Opened from the portfolio page; shows the frame shared with the other portfolio dialogs.
class RemoveTakeProfitDialog : public PortfolioDialogFrame
{
    Q_OBJECT
public:
    explicit RemoveTakeProfitDialog(QWidget* parent = nullptr);

protected:
    DataTablePtr shareListRows(const std::string& portfolio) override;

private:
    void onListChanged(Vuz::MessagePtr message);
};

} // namespace Dazorez
