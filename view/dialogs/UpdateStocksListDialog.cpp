#include "view/dialogs/UpdateStocksListDialog.h"

namespace Dazorez {

UpdateStocksListDialog::UpdateStocksListDialog(QWidget* parent)
    : QDialog(parent)
{
}

UpdateStocksListDialog::~UpdateStocksListDialog() = default;

} // namespace Dazorez
