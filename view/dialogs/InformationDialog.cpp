#include "view/dialogs/InformationDialog.h"

namespace Dazorez {

InformationDialog::InformationDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

void InformationDialog::showInformation(const std::string& id, const std::string& type)
{
    _Id = id;
    _Type = type;
}

} // namespace Dazorez
