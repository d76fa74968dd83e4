#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

namespace Dazorez {

// Opened from the portfolio page; shows the frame shared with the other portfolio dialogs.
class AddStopLossDialog : public PortfolioDialogFrame
{
    Q_OBJECT
public:
    explicit AddStopLossDialog(QWidget* parent = nullptr);
};

} // namespace Dazorez
