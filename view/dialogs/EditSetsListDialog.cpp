#include "view/dialogs/EditSetsListDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "vuz/events/ChangeEvents.h"

namespace Dazorez {

EditSetsListDialog::EditSetsListDialog(QWidget* parent) : NameListEditorDialog(parent, "EditSetsListDialog")
{
    setWindowTitle(QString::fromUtf8("Edytuj listę koszyków"));
    namesLabel->setText(QString::fromUtf8("Koszyki:"));
    reloadOn<EvtSetsListChanged>();
    reload();
}

DataTablePtr EditSetsListDialog::entries()
{
    return QuotationDataServer::instance()->getSets();
}

void EditSetsListDialog::add(const std::string& displayName)
{
    QuotationDataServer::instance()->createSet(displayName);
}

void EditSetsListDialog::rename(const std::string& oldDisplayName, const std::string& newDisplayName)
{
    QuotationDataServer::instance()->renameSet(oldDisplayName, newDisplayName);
}

void EditSetsListDialog::remove(const std::string& name)
{
    QuotationDataServer::instance()->deleteSet(name);
}

std::string EditSetsListDialog::removeQuestion(const std::string& displayName) const
{
    return "Czy na pewno usunąć koszyk \"" + displayName + "\"?";
}

} // namespace Dazorez
