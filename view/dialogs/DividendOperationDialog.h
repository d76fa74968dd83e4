#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

namespace Dazorez {

// Opened from the portfolio page; shows the frame shared with the other portfolio dialogs.
class DividendOperationDialog : public PortfolioDialogFrame
{
    Q_OBJECT
public:
    explicit DividendOperationDialog(QWidget* parent = nullptr);
};

} // namespace Dazorez
