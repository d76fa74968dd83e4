#include "view/dialogs/EditPortfoliosListDialog.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "vuz/events/ChangeEvents.h"

namespace Dazorez {

EditPortfoliosListDialog::EditPortfoliosListDialog(QWidget* parent) : NameListEditorDialog(parent, "EditPortfoliosListDialog")
{
    setWindowTitle(QString::fromUtf8("Edytuj listę portfeli"));
    namesLabel->setText(QString::fromUtf8("Portfele:"));
    reloadOn<EvtPortfoliosListChanged>();
    reload();
}

DataTablePtr EditPortfoliosListDialog::entries()
{
    return QuotationDataServer::instance()->getPortfolios();
}

void EditPortfoliosListDialog::add(const std::string& displayName)
{
    QuotationDataServer::instance()->addPortfolio(displayName, std::string());
}

void EditPortfoliosListDialog::rename(const std::string& oldDisplayName, const std::string& newDisplayName)
{
    QuotationDataServer::instance()->renamePortfolio(oldDisplayName, newDisplayName);
}

void EditPortfoliosListDialog::remove(const std::string& name)
{
    QuotationDataServer::instance()->removePortfolio(name);
}

std::string EditPortfoliosListDialog::removeQuestion(const std::string& displayName) const
{
    return "Czy na pewno usunąć portfel \"" + displayName + "\"? Wszystkie jego operacje zostaną usunięte.";
}

} // namespace Dazorez
