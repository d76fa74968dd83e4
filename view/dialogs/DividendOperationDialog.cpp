#include "view/dialogs/DividendOperationDialog.h"


namespace Dazorez {

DividendOperationDialog::DividendOperationDialog(QWidget* parent) : PortfolioDialogFrame(parent, "DividendOperationDialog")
{
    setWindowTitle(QString::fromUtf8("Dywidenda"));
    buildFrameForm(false);
}

} // namespace Dazorez
