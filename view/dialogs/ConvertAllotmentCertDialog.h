#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

namespace Dazorez {

// Opened from the portfolio page; shows the frame shared with the other portfolio dialogs.
class ConvertAllotmentCertDialog : public PortfolioDialogFrame
{
    Q_OBJECT
public:
    explicit ConvertAllotmentCertDialog(QWidget* parent = nullptr);
};

} // namespace Dazorez
