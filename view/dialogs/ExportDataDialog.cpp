#include "view/dialogs/ExportDataDialog.h"

namespace Dazorez {

ExportDataDialog::ExportDataDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportDataDialog"));
    setWindowTitle(QString::fromUtf8("Eksportuj dane"));
    resize(446, 259);
}

} // namespace Dazorez
