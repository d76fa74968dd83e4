#include "view/dialogs/DazorezBarOptionsDialog.h"

namespace Dazorez {

DazorezBarOptionsDialog::DazorezBarOptionsDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DazorezBarOptionsDialog"));
    setWindowTitle(QString::fromUtf8("Opcje DazorezBar..."));
    resize(341, 67);
}

} // namespace Dazorez
