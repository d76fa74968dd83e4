#include "view/dialogs/ConvertRightIssueDialog.h"

#include "vuz/events/NameEvents.h"

namespace Dazorez {

ConvertRightIssueDialog::ConvertRightIssueDialog(QWidget* parent) : PortfolioDialogFrame(parent, "ConvertRightIssueDialog")
{
    setWindowTitle(QString::fromUtf8("Konwertuj PP"));
    buildFrameForm(true);
    listen<EvtPortfolioContentChanged>(&ConvertRightIssueDialog::onPortfolioContentChanged);
}

} // namespace Dazorez
