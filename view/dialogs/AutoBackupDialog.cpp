#include "view/dialogs/AutoBackupDialog.h"

namespace Dazorez {

AutoBackupDialog::AutoBackupDialog(QWidget* parent)
    : QDialog(parent)
{
}

void AutoBackupDialog::yesClicked() {}

} // namespace Dazorez
