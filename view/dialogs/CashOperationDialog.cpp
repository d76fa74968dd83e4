#include "view/dialogs/CashOperationDialog.h"


namespace Dazorez {

CashOperationDialog::CashOperationDialog(QWidget* parent) : PortfolioDialogFrame(parent, "CashOperationDialog")
{
    setWindowTitle(QString::fromUtf8("Operacja gotówkowa"));
    buildFrameForm(false);
}

} // namespace Dazorez
