#include "view/dialogs/ConvertAllotmentCertDialog.h"

#include "vuz/events/NameEvents.h"

namespace Dazorez {

ConvertAllotmentCertDialog::ConvertAllotmentCertDialog(QWidget* parent) : PortfolioDialogFrame(parent, "ConvertAllotmentCertDialog")
{
    setWindowTitle(QString::fromUtf8("Konwertuj PDA"));
    buildFrameForm(true);
    listen<EvtPortfolioContentChanged>(&ConvertAllotmentCertDialog::onPortfolioContentChanged);
}

} // namespace Dazorez
