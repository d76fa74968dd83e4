#pragma once

#include "view/dialogs/PortfolioDialogFrame.h"

namespace Dazorez {

// Opened from the portfolio page; shows the frame shared with the other portfolio dialogs.
class ConvertRightIssueDialog : public PortfolioDialogFrame
{
    Q_OBJECT
public:
    explicit ConvertRightIssueDialog(QWidget* parent = nullptr);
};

} // namespace Dazorez
