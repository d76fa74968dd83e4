#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

namespace Dazorez {

// Opened from the portfolio page; shows the frame shared with the other portfolio dialogs.
class AddTakeProfitDialog : public PortfolioDialogFrame
{
    Q_OBJECT
public:
    explicit AddTakeProfitDialog(QWidget* parent = nullptr);
};

} // namespace Dazorez
