#include "view/dialogs/AddTakeProfitDialog.h"

#include "vuz/events/NameEvents.h"

namespace Dazorez {

AddTakeProfitDialog::AddTakeProfitDialog(QWidget* parent) : PortfolioDialogFrame(parent, "AddTakeProfitDialog")
{
    setWindowTitle(QString::fromUtf8("Dodaj take profit"));
    buildFrameForm(true);
    listen<EvtPortfolioContentChanged>(&AddTakeProfitDialog::onPortfolioContentChanged);
}

} // namespace Dazorez
