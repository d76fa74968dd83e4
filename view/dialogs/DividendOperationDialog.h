#pragma once

#include "view/dialogs/PortfolioCashDialog.h"

#include "ui_DividendOperationDialog.h"

namespace Dazorez {

// A dividend paid into a portfolio's cash, entered net or gross of tax; stored gross with its
// tax rate, so that the cash can be counted either way.
class DividendOperationDialog : public PortfolioCashDialog, public Ui::DividendOperationDialog
{
    Q_OBJECT
public:
    explicit DividendOperationDialog(QWidget* parent = nullptr);

public slots:
    void okClicked();
    void showHelp();
};

} // namespace Dazorez
