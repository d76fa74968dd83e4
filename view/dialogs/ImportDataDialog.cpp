#include "view/dialogs/ImportDataDialog.h"

namespace Dazorez {

ImportDataDialog::ImportDataDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportDataDialog"));
    setWindowTitle(QString::fromUtf8("Importuj dane"));
    resize(446, 273);
}

} // namespace Dazorez
