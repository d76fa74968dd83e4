#include "view/dialogs/AddStopLossDialog.h"

#include "vuz/events/NameEvents.h"

namespace Dazorez {

AddStopLossDialog::AddStopLossDialog(QWidget* parent) : PortfolioDialogFrame(parent, "AddStopLossDialog")
{
    setWindowTitle(QString::fromUtf8("Dodaj stop loss"));
    buildFrameForm(true);
    listen<EvtPortfolioContentChanged>(&AddStopLossDialog::onPortfolioContentChanged);
}

} // namespace Dazorez
