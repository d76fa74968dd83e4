#pragma once

#include "view/dialogs/MoveInstrumentDialog.h"

namespace Dazorez {

// Moves an instrument with its operations, stop losses, take profits and alerts to another portfolio.
class MoveToPortfolioDialog : public MoveInstrumentDialog
{
    Q_OBJECT
public:
    explicit MoveToPortfolioDialog(QWidget* parent = nullptr);

protected:
    DataTablePtr lists() override;
    bool holds(const std::string& list) override;
    void moveBetween(const std::string& from, const std::string& to) override;
};

} // namespace Dazorez
